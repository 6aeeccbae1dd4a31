#pragma once
// The rule that no prompt waits for the user while this process holds the
// write lock of a database file: another workstation's save would wait for
// that user and fail after its timeout.
//
// The database layer tells whether it holds such a lock (SetWriteLockProbe;
// without a probe none is held). Every prompt calls NotePrompt before it is
// shown: the message-box port and the window layer's prompts, modal dialogs
// and choosers. NotePrompt hands the kind of prompt to the installed check;
// the program installs none, the tests one that fails the test when a lock is
// held. Code that must tell the user something from inside a transaction
// collects it and shows it after the commit or rollback (the database
// workspace runs such actions, CDaoWorkspace::RunAfterTransaction).

namespace vx {

using WriteLockProbe = bool (*)();
void SetWriteLockProbe(WriteLockProbe probe);
// Whether a database file's write lock is held by this process now.
bool IsWriteLockHeld();

using PromptCheck = void (*)(const char* kind);
// Installs the check (null: none); returns the previous one.
PromptCheck SetPromptCheck(PromptCheck check);
// Called by every prompt before it is shown.
void NotePrompt(const char* kind);

}  // namespace vx
