#pragma once
// Window layer only: when the objects of the window layer may go. The program's
// handlers run inside the events and signals of Qt objects (a menu emitting
// `triggered`, a button `clicked`, a timer `timeout`, a widget's own event), and a
// handler may destroy the very window, menu or timer whose event or signal it
// answers, or any other, and may run event loops of its own: a modal dialog, a
// message box, the wait for a window's mapping (WaitUntilExposed) that paints it.
//
// Invariants:
// 1. Every handler called from the event loop runs inside a vx::win::HandlerScope
//    (Prompts.h); the scopes nest.
// 2. What the layer takes down while a handler may be on the stack (a window's
//    widget and its event filter, its timers, the menus of a menu bar filled again,
//    a frame object) is handed to one queue here, never to Qt's deleteLater: Qt
//    delivers its deferred deletions from whatever event loop runs once the loop
//    level that asked is left (a pump inside the handler, the loop after a modal
//    dialog inside it), which may be while a signal of the object is still being
//    emitted further up the stack.
// 3. The queue is emptied from the event loop only, by a call posted when the
//    outermost handler scope ends (or when an object is queued outside any), and
//    only while no handler and no expose wait runs: after every event and signal
//    that led to a handler has returned to the loop. A pump, a modal dialog or a
//    message box inside a handler deletes nothing of the queue, whatever the
//    handler did (a document opened, a menu bar filled again, a window painted).
// 4. After the program's event loop has ended, the queue is emptied whole
//    (DeleteQueuedObjects) before ExitInstance: every window the program took down,
//    its object and its widget, is deleted at exit. A program that ends without
//    the event loop running again (the window tests' main) calls it as well, while
//    its application is still there.

#include <cstddef>
#include <functional>

class QObject;

namespace vx::win {

// Deletes the object from the event loop once no handler runs (its children with
// it); nothing when it has gone meanwhile.
void DeleteLater(QObject* object);
// Runs the deleter from the event loop once no handler runs (the deletion of an
// object that is no Qt object, such as a frame that deletes itself); the deleter
// must find out itself whether its object is still there.
void DeleteLater(std::function<void()> deleter);
// Deletes everything queued now, whatever runs, until nothing is left (the
// program's end, after its event loop).
void DeleteQueuedObjects();
// Posts the emptying of the queue to the event loop when no handler and no expose
// wait runs (called as an expose wait ends).
void PostQueuedDeletions();
// How many deletions wait.
std::size_t QueuedDeletionCount();

}  // namespace vx::win
