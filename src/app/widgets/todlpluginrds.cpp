#include "app/widgets/todlpluginrds.h"

#include "app/dossier_donnees.h"
#include "app/widgets/uninstall_question.h"
#include "core/apperror.h"
#include "core/cp1252.h"
#include "core/text.h"
#include "core/trace.h"
#include "core/utilities.h"
#include "serial/journal_line.h"
#include "serial/pageparametragestate.h"
#include "serial/widgets/exchangejournalpage.h"
#include "serial/widgets/pageparametrage.h"
#include "titling/widgets/encoderpagewidget.h"
#include "titling/widgets/pageaction.h"
#include "titling/widgets/pageamorcage.h"
#include "titling/widgets/pageannonce.h"
#include "titling/widgets/pagetitrage.h"
#include "ui/widgets/apropos.h"
#include "ui/widgets/drawntabwidget.h"
#include "ui/widgets/pageintitule.h"
#include "ui/widgets/piconewindow.h"
#include "ui/widgets/systemtrayarea.h"
#include "ui/widgets/window_colour.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString uiText(const QByteArray& cp1252Text) {
    return cp1252::toUnicode(cp1252Text);
}

QVBoxLayout* fill(QWidget* parent, QWidget* child) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return layout;
}

} // namespace

TODLPluginRDS::TODLPluginRDS(QByteArray firstArgument, QWidget* parent)
    : QWidget(parent), Settings(QByteArray()), FileEnvoi(ComPort1, State, CurrentSendSettings),
      Supervisor(ComPort1, State), Titling(ComPort1, FileEnvoi, CurrentSendSettings, Settings, State),
      Event(Settings, FileEnvoi, State), Batch(ComPort1, FileEnvoi),
      Announcement(ComPort1, Titling, FileEnvoi, CurrentSendSettings, Settings, State),
      Saving(Settings, Batch, Event, Announcement, State), Encoder(Titling, Settings, State),
      firstArgument_(std::move(firstArgument)), general_(Settings, State) {
    // Known before anything runs, so that an uninstall knows it even when the start sequence stopped early.
    State.DossierDonnees = ComputeDataFolder(FolderOf(ExecutablePath()));
    State.AddUninstallCloser([this] {
        Settings.Seal();
        FileEnvoi.Seal();
        Journal.Seal();
    });
    setObjectName("ODLPluginRDS");
    setGeometry(302, 328, 488, 485);
    // Small enough for a 1280x800 screen at 200 % (640x400 device-independent pixels) with room for the
    // title bar and a panel; the pages scroll below their own size.
    setMinimumSize(MinimumWindowSize);
    paintWindowColour(this);
    QFont font("Tahoma");
    font.setPixelSize(13);
    setFont(font);
    PreparePort();
    CreatePages();
    FitTabs();
    PrepareTitling();
    BindPortPage();
    PrepareCommandLists();
    PreparePIcone();
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { guarded([this] { WMQueryEndSession(); }); });
}

TODLPluginRDS::~TODLPluginRDS() {
    FormDestroy();
    // The tray icon leaves the notification area with its zone, which goes before PIcone.
    PIcone.Bind(nullptr, nullptr);
}

void TODLPluginRDS::CreatePages() {
    Classeur = new DrawnTabWidget;
    Classeur->setObjectName("Classeur");
    fill(this, Classeur);
    PageRDS = new QWidget;
    PageRDS->setObjectName("PageRDS");
    // Seen beside the inner tabs where they do not fill the row.
    paintWindowColour(PageRDS);
    ClasseurRDS = new DrawnTabWidget;
    ClasseurRDS->setObjectName("ClasseurRDS");
    fill(PageRDS, ClasseurRDS);
    Classeur->addTab(PageRDS, uiText("Fonctions RDS"));
    Classeur->addTab(aPropos = new APropos(State), uiText("A propos"));
    // Beside "A propos": the inner row of tabs is full at the window's default width.
    Classeur->addTab(encoderPage = new EncoderPageWidget, uiText("Encodeur"));
    ClasseurRDS->addTab(pageTitrage = new PageTitrage, uiText("Titrage"));
    ClasseurRDS->addTab(pageParametrage = new PageParametrage, uiText("Port COM"));
    ClasseurRDS->addTab(pageAction = new PageAction(Event), uiText("Ev\xE9nement"));
    ClasseurRDS->addTab(pageAmorcage = new PageAmorcage(Batch), uiText("Commandes"));
    ClasseurRDS->addTab(pageAnnonce = new PageAnnonce(Announcement, State), uiText("Annonce"));
    ClasseurRDS->addTab(pageIntitule = new PageIntitule, uiText("Flux RDS"));
    ClasseurRDS->addTab(exchangeJournalPage = new ExchangeJournalPage, uiText("Journal"));
    // One handler for both controls, for the user's page changes only.
    for (DrawnTabWidget* classeur : {Classeur, ClasseurRDS})
        connect(classeur, &QTabWidget::currentChanged, this, [this] {
            if (!selectingByProgram_) guarded([this] { ClasseurRDSChange(); });
        });
}

// The design width unless the tabs of either row need more: every tab shows at the default size, pages
// added later included. The stored geometry is still limited to the screen.
void TODLPluginRDS::FitTabs() {
    const QMargins margins = Classeur->contentsMargins() + ClasseurRDS->contentsMargins();
    int width = DesignWindowSize.width();
    for (const DrawnTabWidget* classeur : {Classeur, ClasseurRDS})
        width = std::max(width, classeur->tabBar()->sizeHint().width() + margins.left() + margins.right() + 8);
    resize(width, DesignWindowSize.height());
}

void TODLPluginRDS::SelectPage(DrawnTabWidget* classeur, int index) {
    selectingByProgram_ = true;
    classeur->setCurrentIndex(index);
    selectingByProgram_ = false;
}

void TODLPluginRDS::DefaultHandler(const QByteArray& text) {
    const bool desinstaller = textrules::equalNoCase(text, "UNINSTALL");
    if (!desinstaller && !textrules::equalNoCase(text, "OK")) {
        Tracer("handoff ignored");
        return;
    }
    Tracer(desinstaller ? "handoff UNINSTALL" : "handoff OK");
    PIcone.MontrerApplication();
    PIcone.SetGrandeIconeVisible(true);
    if (desinstaller) Desinstaller(this, State, [this](int exitStatus) { FinishUninstall(exitStatus); });
}

void TODLPluginRDS::ApplicationException(const AppError& error) {
    if (error.IsSerialPortError()) {
        Tracer("port error " + error.Message());
        pageParametrage->ShowError(error);
        return;
    }
    Tracer("error " + error.Message());
    reportError(error.Message());
}

// Not modal: a start without anyone at the screen (a full disk at boot) must still reach the air, and an end
// signal must still find the event loop.
void TODLPluginRDS::reportError(const QByteArray& message) {
    Journal.Add(EventLine(QDateTime::currentDateTime(), message, false));
    if (!errorBox_) {
        errorBox_ =
            new QMessageBox(QMessageBox::Critical, uiText(State.ApplicationTitle), QString(), QMessageBox::Ok, this);
        errorBox_->setObjectName("errorBox");
        errorBox_->setAttribute(Qt::WA_DeleteOnClose);
        errorBox_->setModal(false);
    }
    errorBox_->setText(uiText(message));
    errorBox_->show();
    Tracer("error box shown");
}

void TODLPluginRDS::WMQueryEndSession() {
    PIcone.ReduireSiFin = false;
    close();
}

void TODLPluginRDS::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    guarded([this] { FormShow(); });
    WMWindowPosChanged();
}

void TODLPluginRDS::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    WMWindowPosChanged();
}

void TODLPluginRDS::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    WMWindowPosChanged();
}

// The system's resize message also asked to realign combo boxes and pages; Qt's layouts already do that.
void TODLPluginRDS::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    WMWindowPosChanged();
}

void TODLPluginRDS::closeEvent(QCloseEvent* event) {
    FormClose();
    if (PIcone.OwnerClosing()) {
        // The tray keeps the program running; a hand-off or the tray icon brings the window back.
        event->ignore();
        Tracer("hidden");
        return;
    }
    event->accept();
    Tracer("closed");
    QCoreApplication::quit();
}

void TODLPluginRDS::FormShow() {
    PIcone.SetGrandeIconeVisible(true);
    const QSize screenSize = QGuiApplication::primaryScreen()->size();
    Tracer("shown screen " + QByteArray::number(screenSize.width()) + ' ' + QByteArray::number(screenSize.height()));
}

void TODLPluginRDS::FormClose() {
    try {
        FlushDeferredCommandSave();
    } catch (...) {
        // Nothing may stop a close.
    }
    general_.FormClose(Classeur->currentIndex(), ClasseurRDS->currentIndex());
}

// The end of a confirmed uninstall: the destruction path at once (timers stopped, queue emptied, no pending
// save written), never the close path, then the process leaves its event loop.
void TODLPluginRDS::FinishUninstall(int exitStatus) {
    FormDestroy();
    QCoreApplication::exit(exitStatus);
}

void TODLPluginRDS::FormDestroy() {
    // Queued commands are lost; the port is closed when it is released, and that closing is not saved.
    Saving.Stop();
    FileEnvoi.clear();
    setApplicationErrorHandler({});
    status_.reset();
}

// The window's values for its port: parity checking on and no event watching.
void TODLPluginRDS::PreparePort() {
    ComPort1.Parity().SetCheck(true);
    ComPort1.SetEvents(TComEvents());
}

void TODLPluginRDS::PrepareTitling() {
    pageTitrage->Bind(Titling);
}

void TODLPluginRDS::ActualiserTitrage() {
    Titling.ActualiserTitrage();
}

// Created after the pages, so that it outlives them; the queue shows its answers on the page.
void TODLPluginRDS::BindPortPage() {
    pageParametrageState =
        new PageParametrageState(ComPort1, State, Supervisor, Settings, {FileEnvoi, Titling, *this}, this);
    connect(pageParametrageState, &PageParametrageState::changed, this,
            [this] { CurrentSendSettings = pageParametrageState->CurrentSendSettings(); });
    FileEnvoi.setSink(pageParametrageState);
    pageParametrage->Bind(*pageParametrageState);
    connect(pageIntitule, &PageIntitule::Options_NomFluxChange, this,
            [this] { guarded([this] { Options_NomFluxChange(); }); });
    connect(pageIntitule, &PageIntitule::sessionStartClicked, this,
            [this](bool enabled) { guarded([this, enabled] { SessionStartClicked(enabled); }); });
    BindTitlingCommand();
    BindJournal();
    BindEncoderProfile();
}

// The profile's character set and line end apply to every line the queue sends.
void TODLPluginRDS::BindEncoderProfile() {
    connect(&Titling, &PageTitrageState::profileChanged, this,
            [this](const EncoderProfile& profile) { FileEnvoi.setLineFormat(profile.format); });
    encoderPage->bind(Encoder);
}

// Each exchange goes to the link supervisor (journal line, silent-encoder watch); a journal that cannot be
// written says so once on the port page.
void TODLPluginRDS::BindJournal() {
    Supervisor.BindJournal(Journal);
    FileEnvoi.setObserver(&Supervisor);
    exchangeJournalPage->Bind(Journal);
    // A title source that fails (a server down, a field gone) is journaled once per kind of failure.
    connect(&Titling, &PageTitrageState::sourceJournalLine, this, [this](const QByteArray& line) {
        Journal.Add(EventLine(QDateTime::currentDateTime(), line, Supervisor.UsesSimulator()));
    });
    connect(&Journal, &ExchangeJournal::Stopped, this, [this](const QByteArray& message) {
        Tracer("journal interrupted");
        pageParametrage->ShowError(textrules::doubleAmpersands(message));
    });
    connect(&Announcement, &PageAnnonceState::fileRefused, this, [this](const QByteArray& message) {
        Journal.Add(EventLine(QDateTime::currentDateTime(), message, Supervisor.UsesSimulator()));
    });
}

// The command template is edited on the port page and belongs to the titling flow; the title just queued
// shows on the port page.
void TODLPluginRDS::BindTitlingCommand() {
    connect(pageParametrage, &PageParametrage::Com_CommandeChange, this, [this] {
        guarded([this] {
            Titling.setCommand(pageParametrageState->Com_Commande);
            Titling.Com_CommandeChange();
        });
    });
    connect(&Titling, &PageTitrageState::commandChanged, this, [this](const QByteArray& command) {
        pageParametrageState->Com_Commande = command;
        emit pageParametrageState->changed();
    });
    connect(&Titling, &PageTitrageState::comTextChanged, this, [this](const StyledCaption& caption) {
        pageParametrageState->Com_Text = {caption.caption, caption.style == LabelStyle::BoldItalic, true};
        emit pageParametrageState->changed();
    });
}

QByteArray TODLPluginRDS::StreamName() const {
    return pageIntitule->StreamName();
}

// Qt reports one position change of the system as several events (show, move, resize): they are written
// once, with the geometry they leave.
void TODLPluginRDS::WMWindowPosChanged() {
    if (positionPending_) return;
    positionPending_ = true;
    QTimer::singleShot(0, this, [this] {
        positionPending_ = false;
        guarded([this] { general_.WMWindowPosChanged(QRect(pos(), size())); });
    });
}

void TODLPluginRDS::ClasseurRDSChange() {
    general_.ClasseurRDSChange(Classeur->currentIndex(), ClasseurRDS->currentIndex());
}
