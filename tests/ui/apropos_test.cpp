// The "A propos" page: its two markup texts with the window font's sizes, the copied configuration lines,
// and the mail and site links.

#include "core/programstate.h"
#include "ui/apropos_texts.h"
#include "ui/widgets/apropos.h"
#include "ui/widgets/tmarkuplabel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The path contains a space, and the tests below check that it appears inside quotes on the
// Plugin= line, both in the markup and in the clipboard text.
const QByteArray executable = "/opt/Mon Dossier/ondaline-plugin-rds";
const QByteArray title = "Ondaline Plugin RDS 1.2.3.4";

class AProposTest : public testing::Test {
protected:
    void SetUp() override {
        // The page's OpenAddress and Notify hooks are replaced before Fill runs. Clicks and
        // notices then land in opened and infoLines and go nowhere else. Fill builds both texts
        // from the font name, size 13, path and title.
        page.OpenAddress = [this](const QUrl& url) { opened << url; };
        page.Notify = [this](const QString& text) { infoLines << text; };
        page.Fill("Tahoma", 13, executable, title);
    }
    ProgramState state;
    APropos page{state};
    QList<QUrl> opened;
    QStringList infoLines;
};

TEST_F(AProposTest, TextsUseTheWindowFontInPointsAndTheProgramsPathAndTitle) {
    // PointSize turns the window font's 13 into 10, which is the size attribute expected in the
    // mail label's font tag.
    EXPECT_EQ(apropos::PointSize(13), 10);
    EXPECT_EQ(page.Label_Mail->Text(),
              "<font face=\"Tahoma\" size=\"10\">Plugin pour <b>Ondaline </b>.<br><br>Pour toute demande, "
              "s'adresser par mail \xE0 <b><font color=\"blue\">contact@example.org</font></b>.</font>");
    const QByteArray sync = page.Synchronisation_Label->Text();
    // The synchronisation text is checked with size 8, not the 10 that the mail label uses.
    EXPECT_TRUE(sync.startsWith("<font face=\"Tahoma\" size=\"8\"><b>1. </b> Taper <b>CTRL+R </b>"));
    EXPECT_TRUE(sync.contains("<b><i>[Options]<br>Plugin=\"/opt/Mon Dossier/ondaline-plugin-rds\" </i></b>"));
    EXPECT_TRUE(sync.contains("<b>Ondaline Plugin RDS 1.2.3.4 </b> s'ex\xE9"
                              "cutera et se fermera d\xE9sormais en m\xEAme temps que"));
    EXPECT_EQ(page.Label_Site->text(), "https://www.example.org");
    EXPECT_EQ(page.Label_Mail->BackColor(), 4227327u);
}

TEST_F(AProposTest, TheCopyButtonPutsTwoLinesSeparatedByACarriageReturn) {
    page.Synchronisation_BoutonClick();
    // The two lines are joined by a lone carriage return, with nothing after the second line.
    EXPECT_EQ(QApplication::clipboard()->text(), QString("[Options]\rPlugin=\"/opt/Mon Dossier/ondaline-plugin-rds\""));
    EXPECT_EQ(infoLines, QStringList{QString::fromUtf8("\nLe contenu a été copié dans le presse-papiers.")});
}

TEST_F(AProposTest, LinksOpenANewMailAndTheSite) {
    page.Label_MailClick();
    page.Label_SiteClick();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].scheme(), "mailto");
    EXPECT_EQ(opened[0].path(), "contact@example.org");
    // FullyDecoded compares the subject with its spaces as plain text rather than percent-encoded.
    EXPECT_EQ(opened[0].query(QUrl::FullyDecoded), "subject=Ondaline Plugin RDS 1.2.3.4");
    EXPECT_EQ(opened[1], QUrl("https://www.example.org/"));
}

} // namespace
