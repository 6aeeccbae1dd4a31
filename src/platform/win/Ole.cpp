/*
 * Stubs for OLE and control start-up: they do nothing and report success.
 */
#include "platform/win/Ole.h"

HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}
BOOL AfxOleInit() { return TRUE; }
void AfxEnableControlContainer() {}
BOOL Enable3dControls() { return TRUE; }
