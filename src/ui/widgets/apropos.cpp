/*
 * Builds the "A propos" page: a group with a copy button beside a markup label, a clickable mail
 * label, and a right-aligned site link below a stretch. Fill supplies the texts once the window
 * font and the executable path are known. The stored path and title then feed the copy and the
 * mail link. Clicks go to three handlers, which copy to the clipboard or open an address through
 * the replaceable OpenAddress and Notify.
 */
#include "ui/widgets/apropos.h"

#include "core/cp1252.h"
#include "core/programstate.h"
#include "ui/apropos_texts.h"
#include "ui/widgets/program_images.h"
#include "ui/widgets/tmarkuplabel.h"
#include "ui/widgets/window_colour.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr quint32 storedWindowColour = 4227327; // the window colour, blue-green-red

TMarkupLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new TMarkupLabel(parent);
    label->setObjectName(name);
    // Both markup labels share the stored window colour as their background and the same margins.
    label->SetBackColor(storedWindowColour);
    label->SetMargins({5, 5, 5});
    return label;
}

} // namespace

APropos::APropos(const ProgramState& state, QWidget* parent) : PanelPage(parent) {
    setObjectName("APropos");
    Groupe_Synchronisation = new QGroupBox(QString::fromUtf8("Synchronisation avec Ondaline"), panel());
    Groupe_Synchronisation->setObjectName("Groupe_Synchronisation");
    Groupe_Synchronisation->setFixedHeight(164);
    auto* panel8 = new QWidget(Groupe_Synchronisation);
    panel8->setObjectName("Panel8");
    panel8->setFixedWidth(26);
    Synchronisation_Bouton = new QToolButton(panel8);
    Synchronisation_Bouton->setObjectName("Synchronisation_Bouton");
    Synchronisation_Bouton->setAutoRaise(true);
    Synchronisation_Bouton->setFixedSize(19, 18);
    Synchronisation_Bouton->setIcon(QIcon(QPixmap::fromImage(CopyImage())));
    Synchronisation_Bouton->setToolTip(QString::fromUtf8("Copier le contenu dans le presse-papiers"));
    Synchronisation_Label = makeLabel(Groupe_Synchronisation, "Synchronisation_Label");
    auto* group = new QHBoxLayout(Groupe_Synchronisation);
    group->setContentsMargins(2, 2, 2, 2);
    group->addWidget(panel8);
    group->addWidget(Synchronisation_Label, 1);

    Label_Mail = makeLabel(panel(), "Label_Mail");
    Label_Mail->setFixedHeight(40);
    Label_Mail->setCursor(Qt::PointingHandCursor);

    // Label_Site is a plain QLabel without a click signal; its clicks arrive through the event
    // filter installed at the end of the constructor.
    Label_Site = new QLabel(cp1252::toUnicode(apropos::SiteCaption()), panel());
    Label_Site->setObjectName("Label_Site");
    Label_Site->setCursor(Qt::PointingHandCursor);
    Label_Site->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont site("Tahoma");
    site.setPixelSize(11);
    site.setBold(true);
    Label_Site->setFont(site);
    QPalette blue = Label_Site->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label_Site->setPalette(blue);
    Label_Site->setFixedHeight(17);

    auto* page = new QVBoxLayout(panel());
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(Groupe_Synchronisation);
    page->addWidget(Label_Mail);
    // The stretch pushes the site link to the bottom of the page.
    page->addStretch(1);
    page->addWidget(Label_Site);

    OpenAddress = [](const QUrl& address) { QDesktopServices::openUrl(address); };
    // The title is read from state at each call, so the confirmation shows the title as it is when
    // the copy happens.
    Notify = [this, &state](const QString& text) {
        QMessageBox::information(this, cp1252::toUnicode(state.ApplicationTitle), text, QMessageBox::Ok);
    };
    connect(Synchronisation_Bouton, &QToolButton::clicked, this, [this] { Synchronisation_BoutonClick(); });
    connect(Label_Mail, &TMarkupLabel::OnClick, this, [this] { Label_MailClick(); });
    Label_Site->installEventFilter(this);
}

void APropos::Fill(const QByteArray& face, int heightPixels, const QByteArray& executable, const QByteArray& title) {
    executable_ = executable;
    title_ = title;
    // The synchronisation text uses a size two points below the mail text.
    const int size = apropos::PointSize(heightPixels);
    // The markup is Windows-1252; the path shows as near as that allows.
    const QByteArray path = cp1252::fromUnicode(QFile::decodeName(executable));
    Label_Mail->SetText(apropos::MailText(face, size));
    Synchronisation_Label->SetText(apropos::SynchronisationText(face, size - 2, path, title));
}

void APropos::Synchronisation_BoutonClick() {
    // The clipboard text is built from the path decoded straight from the file-system bytes, not
    // from the Windows-1252 form that the markup uses.
    QGuiApplication::clipboard()->setText(apropos::CopyText(QFile::decodeName(executable_)));
    Notify(QString::fromUtf8("\nLe contenu a été copié dans le presse-papiers."));
}

void APropos::openAddress(const QByteArray& address) {
    // The busy cursor is shown for the length of the OpenAddress call.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    OpenAddress(QUrl(cp1252::toUnicode(address)));
    QGuiApplication::restoreOverrideCursor();
}

void APropos::Label_MailClick() {
    openAddress(apropos::MailLink(title_));
}

void APropos::Label_SiteClick() {
    openAddress(apropos::SiteAddress);
}

bool APropos::eventFilter(QObject* object, QEvent* event) {
    // Only a left-button release on the site label counts as a click; the event still goes on to
    // the base filter, so it is not consumed.
    if (object == Label_Site && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Label_SiteClick();
    return PanelPage::eventFilter(object, event);
}
