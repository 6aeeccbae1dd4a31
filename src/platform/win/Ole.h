#pragma once
// COM and OLE start-up of the application. The program uses no COM objects,
// OLE controls or three-dimensional dialog controls of the system: each call
// succeeds and does nothing, so that the start-up keeps its steps and their
// failure paths.

#include "platform/base/Types.h"

using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;

// S_OK; S_FALSE would mean COM was already set up for the thread.
HRESULT CoInitialize(void* pvReserved);
void CoUninitialize();
// TRUE when OLE is ready.
BOOL AfxOleInit();
void AfxEnableControlContainer();
BOOL Enable3dControls();
