// The title page on the offscreen platform: its controls and texts, the "..." button with a stand-in dialog,
// and the binding of each control to the titling flow (values, saving, the current title).

#include "core/captions.h"
#include "titling/widgets/pagetitrage.h"

#include "pagetitragestate_fixture.h"

#include "core/cp1252.h"
#include "core/settings_table.h"
#include "support/local_http_server.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using testsupport::writeBytes;

QString ui(const QByteArray& cp1252Text) {
    return cp1252::toUnicode(cp1252Text);
}

class PageTitrageTest : public testsupport::TitlingTest {
protected:
    void SetUp() override {
        TitlingTest::SetUp();
        page.OpenDialog2 = [this](QWidget*) {
            ++dialogs;
            return dialogAnswer;
        };
        page.Bind(titling);
    }

    template <typename Setting> QByteArray stored(const Setting& key) const {
        return settings.ReadString(key.section(), key.key(), "<none>");
    }

    void typeInPrefix(const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(page.Titrage_Prefixe, &press);
        }
    }

    PageTitrage page;
    std::optional<QByteArray> dialogAnswer;
    int dialogs = 0;
};

TEST_F(PageTitrageTest, ControlsCarryTheirCaptionsAndHints) {
    struct Row {
        QWidget* control;
        QString text;
        QByteArray hint;
    };
    const QByteArray prefixTip = "Texte envoy\xE9 en d\xE9"
                                 "but de chaque titre";
    const Row rows[] = {
        {page.Titrage_Source_Label, ui("Source de titrage :"), ""},
        {page.Titrage_Source_Source, "...", ""},
        {page.Titrage_Option1, ui("Tout en majuscules"), "Convertit le titrage en majuscules"},
        {page.Titrage_Option2, ui("Sans accents"),
         "Convertit les caract\xE8res accentu\xE9s en leur correspondance sans accent"},
        {page.Titrage_Option3, ui("Retirer les caract\xE8res non standards"),
         "Convertit les caract\xE8res non standards en _"},
        {page.Titrage_Option4, ui("Tronquer \xE0 64 caract\xE8res"),
         "Activez cette option pour \xE9viter que le RDS n'ignore les titres longs"},
        {page.Titrage_Prefixe_Label,
         ui("Pr\xE9"
            "fixe de titrage :"),
         prefixTip},
        {page.Titrage_Prefixe, "", prefixTip},
        {page.Titre_Courant_Label, ui("Titre courant :"), ""},
    };
    for (const Row& row : rows) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(row.control)) text = label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(row.control)) text = button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(row.control)) text = edit->text();
        EXPECT_EQ(text, row.text) << row.control->objectName().toStdString();
        EXPECT_EQ(row.control->toolTip(), ui(row.hint)) << row.control->objectName().toStdString();
        EXPECT_EQ(page.findChild<QWidget*>(row.control->objectName()), row.control);
    }
    EXPECT_FALSE(page.Titrage_Source->isEditable());
    EXPECT_TRUE(page.Titrage_Source_Source->isFlat());
    EXPECT_TRUE(page.Titrage_Source_Source->font().bold());
    EXPECT_EQ(page.Titrage_Prefixe->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_TRUE(page.Titre_Courant->wordWrap());
    EXPECT_LT(page.Titre_Courant->font().pixelSize(), page.Titrage_Source_Label->fontInfo().pixelSize());
    EXPECT_GE(page.Titre_Courant->height(), 2 * QFontMetrics(page.Titre_Courant->font()).lineSpacing());
    // Before any title: the italic placeholder, and every option on.
    EXPECT_EQ(page.Titre_Courant->text(), ui(captions::Undefined));
    EXPECT_TRUE(page.Titre_Courant->font().italic());
    EXPECT_FALSE(page.Titre_Courant->font().bold());
    for (QCheckBox* option : {page.Titrage_Option1, page.Titrage_Option2, page.Titrage_Option3, page.Titrage_Option4})
        EXPECT_TRUE(option->isChecked()) << option->objectName().toStdString();
}

TEST_F(PageTitrageTest, TheDialogAddsTheChosenFileOnceSelectsItAndSaves) {
    const QByteArray chosen = path("Titre \"live\" \xE9t\xE9.txt");
    ASSERT_TRUE(writeBytes(chosen, "Rock & Roll\r\n"));
    dialogAnswer = chosen;
    for (int click = 0; click < 2; ++click)
        page.Titrage_Source_Source->click();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(page.Titrage_Source->count(), 1);
    EXPECT_EQ(page.Titrage_Source->currentText(), QFile::decodeName(chosen));
    EXPECT_EQ(titling.Source(), chosen);
    EXPECT_EQ(stored(settings::TitleSource), chosen);
    EXPECT_EQ(page.Titre_Courant->text(), "ROCK & ROLL");
    EXPECT_TRUE(page.Titre_Courant->font().bold());
    EXPECT_TRUE(page.Titre_Courant->font().italic());

    // Cancelling empties the source, saves it empty and shows the placeholder; the entry stays listed.
    dialogAnswer.reset();
    page.Titrage_Source_Source->click();
    EXPECT_EQ(page.Titrage_Source->currentIndex(), -1);
    EXPECT_EQ(page.Titrage_Source->count(), 1);
    EXPECT_TRUE(titling.Source().isEmpty());
    EXPECT_EQ(stored(settings::TitleSource), "");
    EXPECT_EQ(page.Titre_Courant->text(), ui(captions::Undefined));
    EXPECT_FALSE(page.Titre_Courant->font().bold());
}

TEST_F(PageTitrageTest, EditsReachTheFlowAndAreSavedAtOnce) {
    const QByteArray first = path("a.txt");
    const QByteArray second = path("b.txt");
    ASSERT_TRUE(writeBytes(first, "First\n"));
    ASSERT_TRUE(writeBytes(second, "Second\n"));
    titling.AddSource(second);
    titling.AddSource(first);
    ASSERT_EQ(page.Titrage_Source->count(), 2);
    EXPECT_EQ(page.Titrage_Source->itemText(0), QFile::decodeName(first)); // sorted

    emit page.Titrage_Source->activated(1);
    EXPECT_EQ(titling.Source(), second);
    EXPECT_EQ(stored(settings::TitleSource), second);
    EXPECT_EQ(page.Titre_Courant->text(), "SECOND");

    typeInPrefix(ui("\xC9t\xE9 "));
    EXPECT_EQ(titling.Prefixe(), "\xC9t\xE9 ");
    EXPECT_EQ(settings.ReadProtectedString(settings::TitlePrefix.section(), settings::TitlePrefix.key()), "\xC9t\xE9 ");
    EXPECT_EQ(page.Titre_Courant->text(), "ETE SECOND");

    page.Titrage_Option1->click();
    page.Titrage_Option4->click();
    EXPECT_EQ(titling.Options(), (TitlingOptions{false, true, true, false}));
    EXPECT_EQ(stored(settings::UpperCase), "0");
    EXPECT_EQ(stored(settings::Truncate), "0");
    EXPECT_EQ(page.Titre_Courant->text(), "ete Second");
}

TEST_F(PageTitrageTest, RestoredSettingsShowInTheControls) {
    ASSERT_TRUE(writeBytes(settings.Path(), "[Titrage]\r\nSource=/x/Ondaline.txt\r\nPrefixe=\xFE"
                                            "A&B \xFE\r\n"
                                            "Accents=0\r\nNettoyer=0\r\n"));
    titling.RestoreSource(settings);
    titling.RestorePrefixAndOptions(settings);
    EXPECT_EQ(page.Titrage_Source->currentText(), "/x/Ondaline.txt");
    EXPECT_EQ(page.Titrage_Prefixe->text(), "A&B ");
    EXPECT_TRUE(page.Titrage_Option1->isChecked());
    EXPECT_FALSE(page.Titrage_Option2->isChecked());
    EXPECT_FALSE(page.Titrage_Option3->isChecked());
    EXPECT_TRUE(page.Titrage_Option4->isChecked());
    // Showing values is not an edit: nothing was written.
    EXPECT_EQ(stored(settings::UpperCase), "<none>");
}

// An address's password is kept in the private credentials file, never in the list nor in the settings file,
// and still goes to the server; a failure shows under the source in red, and goes away with the first good
// answer.
TEST_F(PageTitrageTest, AnAddressKeepsItsPasswordApartAndShowsItsFailureInRed) {
    testsupport::LocalHttpServer server;
    server.setAnswer({500, "down"});
    const QByteArray serverPort = QByteArray::number(server.port());
    state.DossierDonnees = folder + '/';
    dialogAnswer = "http://radio:s3cret@127.0.0.1:" + serverPort + "/now";
    titling.setNowPlaying({1, "now.text", {}});
    page.Titrage_Source_Source->click();
    const QByteArray withoutPassword = "http://radio@127.0.0.1:" + serverPort + "/now";
    EXPECT_EQ(page.Titrage_Source->currentText(), QString::fromLatin1(withoutPassword));
    EXPECT_EQ(stored(settings::TitleSource), withoutPassword);
    EXPECT_EQ(titling.Sources(), QByteArrayList{withoutPassword});
    const QFileInfo credentials(QFile::decodeName(folder + "/identifiants.netrc"));
    ASSERT_TRUE(credentials.exists());
    EXPECT_EQ(credentials.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !server.heads().isEmpty(); }, 10000));
    EXPECT_TRUE(server.heads().first().contains("Authorization: Basic " + QByteArray("radio:s3cret").toBase64()));
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.Titrage_Source_Failure->isVisibleTo(&page); }, 10000));
    EXPECT_EQ(page.Titrage_Source_Failure->text(), "Erreur HTTP 500");
    EXPECT_EQ(page.Titrage_Source_Failure->palette().color(QPalette::WindowText), QColor(176, 0, 0));
    server.setAnswer({200, R"({"now":{"text":"Back"}})"});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !page.Titrage_Source_Failure->isVisibleTo(&page); }, 10000));
    EXPECT_EQ(page.Titre_Courant->text(), "BACK");
}

} // namespace
