/*
 * Every event goes through QCoreApplication::notify; an escaping exception is rethrown inside
 * guarded, and the event counts as unhandled.
 */
#include "app/serviceapplication.h"

#include "core/apperror.h"

bool ServiceApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QCoreApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        guarded([&] { std::rethrow_exception(error); });
        return false;
    }
}
