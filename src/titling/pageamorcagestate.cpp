#include "titling/pageamorcagestate.h"

#include "core/inifile.h"
#include "core/settings_table.h"
#include "serial/sendqueue.h"
#include "serial/tcomport.h"
#include "titling/command_lists.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <exception>

PageAmorcageState::PageAmorcageState(TCustomComPort& port, SendQueue& queue, QObject* parent)
    : QObject(parent), port_(port), queue_(queue) {}

void PageAmorcageState::Commandes_MemoEdit(const QList<QByteArray>& lines) {
    Commandes_Memo = lines;
    if (deferredSave_) deferredSave_->Commandes_MemoChange();
}

void PageAmorcageState::Restore(const IniFile& file) {
    Commandes_Memo = settings::read(file, settings::BatchCommands);
    emit changed();
}

void PageAmorcageState::Commandes_EnvoyerClick() {
    // The disabled button already prevents it; a click delivered during the wait must not nest a batch.
    if (!sendEnabled_) return;
    Hourglass(true);
    setSendEnabled(false);
    const bool connectedBefore = port_.Connected();
    std::exception_ptr error;
    try {
        QCoreApplication::processEvents();
        port_.SetConnected(true);
        SendLines();
        WaitForEmptyQueue();
    } catch (...) {
        error = std::current_exception();
    }
    try {
        port_.SetConnected(connectedBefore);
    } catch (...) {
        if (!error) error = std::current_exception();
    }
    setSendEnabled(true);
    Hourglass(false);
    if (error) std::rethrow_exception(error);
}

void PageAmorcageState::SendLines() {
    for (const QByteArray& command : NonEmptyCommands(Commandes_Memo))
        queue_.AjouterEnvoi(command, AnswerTarget::None);
}

// The queue's timer sends the commands meanwhile. The wait sleeps in the event loop until the queue reports
// it is empty; a quit of the program ends every running event loop, this one included.
void PageAmorcageState::WaitForEmptyQueue() {
    if (queue_.isEmpty()) return;
    QEventLoop waiting;
    connect(&queue_, &SendQueue::emptied, &waiting, &QEventLoop::quit);
    waiting.exec();
}

void PageAmorcageState::setSendEnabled(bool active) {
    sendEnabled_ = active;
    emit changed();
}
