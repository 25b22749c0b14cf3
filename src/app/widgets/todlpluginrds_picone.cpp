// The main window's tray icon, its menu and the stream name that names the program everywhere.

#include "app/widgets/todlpluginrds.h"

#include "core/cp1252.h"
#include "core/text.h"
#include "core/trace.h"
#include "serial/pageparametragestate.h"
#include "ui/titre_programme.h"
#include "ui/widgets/caption.h"
#include "ui/widgets/pageintitule.h"
#include "ui/widgets/piconewindow.h"
#include "ui/widgets/program_images.h"
#include "ui/widgets/question.h"
#include "ui/widgets/stream_images.h"
#include "ui/widgets/systemtrayarea.h"

#include <QApplication>
#include <QMenu>

namespace {

QIcon applicationIcon() {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(ProgramIcon(side)));
    return icon;
}

// A menu caption shows "&" as typed.
QString menuCaption(const QByteArray& caption) {
    return cp1252::toUnicode(caption).replace('&', "&&");
}

} // namespace

// PIcone with the window's design values; its icon is in the notification area from here on.
void TODLPluginRDS::PreparePIcone() {
    QApplication::setWindowIcon(applicationIcon());
    ImageListe.Add(QuitImage(), streamimages::Transparent);
    ImageListe.Add(FlatIconImage(), streamimages::Transparent);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    showHideAction = PopupMenu2->addAction(menuCaption("Afficher / Masquer"));
    showHideAction->setObjectName("showHideAction");
    connect(showHideAction, &QAction::triggered, this, [this] { guarded([this] { ToggleWindow(); }); });
    PopupMenu2->addSeparator();
    MenuItem1 = PopupMenu2->addAction(ImageListe.Icon(0), menuCaption("Quitter"));
    MenuItem1->setObjectName("MenuItem1");
    connect(MenuItem1, &QAction::triggered, this, [this] { guarded([this] { MenuItem1Click(); }); });
    Confirm = [this](const QByteArray& question) {
        return AskYesNo(isVisible() ? this : nullptr, cp1252::toUnicode(State.ApplicationTitle),
                        DisplayedCaption(question).replace('\r', '\n'));
    };

    PIcone.ReduireSiFin = true;
    PIcone.MenuPop = true;
    // A left click toggles the window rather than only showing it; a double click (whose first click has
    // toggled it) always ends with the window shown.
    PIcone.OuvreSiClicGauche = false;
    PIcone.OuvreSiDblClick = true;
    connect(&PIcone, &TPiconeBarreTache::OnMouseDown, this, [this](Qt::MouseButton button, QPoint) {
        if (button == Qt::LeftButton) guarded([this] { ToggleWindow(); });
    });
    PIcone.SetImageList(&ImageListe);
    PIcone.SetIntervalAnimation(300);
    systemTray_ = std::make_unique<SystemTrayArea>(PIcone, ImageListe, PopupMenu2);
    piconeWindow_ = std::make_unique<PIconeWindow>(*this, PIcone);
    zone_ = systemTray_.get();
    PIcone.Bind(zone_, piconeWindow_.get());
    PIcone.Load();
}

void TODLPluginRDS::ReplaceNotificationArea(NotificationArea* zone) {
    zone_ = zone;
    PIcone.Bind(zone, piconeWindow_.get());
    PIcone.AjouterIcone();
}

void TODLPluginRDS::ToggleWindow() {
    if (isVisible() && !isMinimized())
        PIcone.CacherApplication();
    else
        PIcone.MontrerApplication();
}

void TODLPluginRDS::MenuItem1Click() {
    if (!Confirm(QuitQuestion())) return;
    Tracer("quit confirmed");
    PIcone.ReduireSiFin = false;
    FlushDeferredCommandSave();
    close();
}

// The stream name: saved with the port settings, drawn into the tray icon, and naming the program in the
// application title, the quit entry, the window caption and the tray tooltip.
void TODLPluginRDS::Options_NomFluxChange() {
    pageParametrageState->Com_PortChange(PortChangeSender::None);
    PIcone.SetNumIconeImageList(1);
    PIcone.SetAnimation(false);
    streamimages::Remove(ImageListe);
    const QByteArray name = textrules::trimmed(pageIntitule->StreamName());
    State.ApplicationTitle = ApplicationTitleWithStream(name);
    MenuItem1->setText(menuCaption(QuitCaption(name)));
    if (!name.isEmpty()) {
        PIcone.SetOrdreImageListAffiche(streamimages::Build(cp1252::toUnicode(name), font().family(), ImageListe));
        PIcone.SetAnimation(true);
    }
    setWindowTitle(cp1252::toUnicode(TitreProgramme(false, name)));
    PIcone.SetHint(cp1252::toUnicode(State.ApplicationTitle));
}
