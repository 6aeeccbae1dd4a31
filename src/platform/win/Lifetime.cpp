#include "platform/win/Lifetime.h"

#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include "platform/win/Prompts.h"
#include "platform/win/WndBridge.h"

namespace vx::win {

namespace {

int g_handlerDepth = 0;

struct Queued {
    QPointer<QObject> object;       // a Qt object, or
    std::function<void()> deleter;  // the deletion of another object
};

std::vector<Queued>& Queue() {
    static std::vector<Queued> queue;
    return queue;
}

bool g_drainPosted = false;

void DeleteOne(Queued& q) {
    if (q.deleter) q.deleter();
    else delete q.object.data();
}

// Deletes what waits, in the order it came; a deletion may queue more.
void DeleteAll() {
    while (!Queue().empty()) {
        std::vector<Queued> batch;
        batch.swap(Queue());
        for (Queued& q : batch) DeleteOne(q);
    }
}

bool MayDeleteNow() { return g_handlerDepth == 0 && !InExposeWait(); }

// Posts the queue's emptying to the event loop, once.
void PostDrain() {
    QCoreApplication* app = QCoreApplication::instance();
    if (g_drainPosted || Queue().empty() || !app) return;
    g_drainPosted = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            g_drainPosted = false;
            // Inside a handler (a modal loop, a pump): the end of its outermost scope
            // posts again.
            if (MayDeleteNow()) DeleteAll();
        },
        Qt::QueuedConnection);
}

}  // namespace

HandlerScope::HandlerScope() { ++g_handlerDepth; }

HandlerScope::~HandlerScope() {
    if (--g_handlerDepth == 0) PostDrain();
}

bool InEventHandler() { return g_handlerDepth > 0; }

void DeleteLater(QObject* object) {
    if (!object) return;
    Queue().push_back({object, {}});
    if (MayDeleteNow()) PostDrain();
}

void DeleteLater(std::function<void()> deleter) {
    if (!deleter) return;
    Queue().push_back({nullptr, std::move(deleter)});
    if (MayDeleteNow()) PostDrain();
}

void DeleteQueuedObjects() { DeleteAll(); }

std::size_t QueuedDeletionCount() { return Queue().size(); }

void PostQueuedDeletions() {
    if (MayDeleteNow()) PostDrain();
}

}  // namespace vx::win
