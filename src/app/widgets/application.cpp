#include "app/widgets/application.h"

#include "core/apperror.h"

#include <QDir>
#include <QFontDatabase>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The window hides in the tray instead of closing; the program ends only when asked to.
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        guarded([&] { std::rethrow_exception(error); });
        return false;
    }
}

void LoadTahomaFonts() {
    const QDir folder("/usr/share/wine/fonts");
    for (const QString& name : folder.entryList({"tahoma*.ttf"}, QDir::Files))
        QFontDatabase::addApplicationFont(folder.filePath(name));
}
