/*
 * Keeps the single application-wide error handler and routes errors to it, falling back to stderr
 * when no handler is set or when the handler throws.
 */
#include "core/apperror.h"

#include <cstdio>

namespace {
// A function-local static, so the handler exists at its first use whatever the order of static
// initialisation.
ApplicationErrorHandler& handlerSlot() {
    static ApplicationErrorHandler handler;
    return handler;
}
} // namespace

EIniWrite::EIniWrite(const QByteArray& path)
    : AppError("Impossible d'\xE9"
               "crire dans " +
               path) {}

void setApplicationErrorHandler(ApplicationErrorHandler handler) {
    handlerSlot() = std::move(handler);
}

void reportApplicationError(const AppError& error) noexcept {
    try {
        if (handlerSlot()) {
            handlerSlot()(error);
            return;
        }
    } catch (...) {
        // A failing handler must not take the program down; fall through to stderr.
    }
    std::fprintf(stderr, "%s\n", error.Message().constData());
}

void guarded(const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (const AppError& e) {
        reportApplicationError(e);
    } catch (const std::exception& e) {
        reportApplicationError(AppError(QByteArray(e.what())));
    } catch (...) {
        reportApplicationError(AppError("Erreur inconnue"));
    }
}
