#include "app/widgets/application.h"

#include "core/apperror.h"

#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The window hides in the tray instead of closing; the program ends only when asked to.
    setQuitOnLastWindowClosed(false);
    // The window speaks French: so do Qt's own dialogs and buttons, when their translation is installed.
    auto* qtFrench = new QTranslator(this);
    if (qtFrench->load(QLocale(QLocale::French), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtFrench);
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
