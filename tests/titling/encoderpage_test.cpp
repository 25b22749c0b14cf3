// The "Encodeur" page's behaviour without a window: the exact bytes of the current title follow every change,
// even with the port closed; presets fill the fields at once; the profile is saved unless loading.

#include "titling/encoderpage.h"

#include "core/settings_table.h"
#include "pagetitragestate_fixture.h"

namespace {

class EncoderPageTest : public testsupport::TitlingTest {
protected:
    void SetUp() override {
        TitlingTest::SetUp();
        ASSERT_TRUE(testsupport::writeBytes(path("Ondaline.txt"), "No\xEBl - Trio\r\n"));
        titling.setOptions({false, false, false, true});
        titling.setCommand("PS");
        armOn(path("Ondaline.txt")); // the port is closed: nothing is sent, the title is read
        QObject::connect(&page, &EncoderPage::changed, [this] { ++changes; });
    }
    EncoderPage page{titling, settings, state};
    int changes = 0;
};

TEST_F(EncoderPageTest, ShowsTheExactBytesWithThePortClosed) {
    const QList<EncoderPage::WireLine> lines = page.wireLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, "PS=No\xEBl - Trio<CR><LF>");
    EXPECT_EQ(lines[0].hex, "50 53 3D 4E 6F EB 6C 20 2D 20 54 72 69 6F 0D 0A");
    EXPECT_TRUE(queued.empty());
}

TEST_F(EncoderPageTest, EveryChangeOfTheProfileShowsAtOnceAndIsSaved) {
    EncoderProfile p;
    p.format = {CharacterSet::Rds, LineEnd::Cr};
    p.radioTextCommand = "RT1";
    p.rtPlusCommand = "RTP";
    page.setProfile(p);
    EXPECT_GE(changes, 1);
    const QList<EncoderPage::WireLine> lines = page.wireLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].hex, "50 53 3D 4E 6F 93 6C 20 2D 20 54 72 69 6F 0D"); // "ë" is 0x93 in the RDS table
    EXPECT_EQ(lines[1].text, "RT1=No\xEBl - Trio<CR>");
    EXPECT_EQ(lines[2].text, "RTP=4,0,3,1,7,3<CR>");
    EXPECT_EQ(readEncoderProfile(settings), p);
    EXPECT_EQ(settings::read(settings, settings::CharacterSetKey), "RDS");
}

TEST_F(EncoderPageTest, ATitleChangeShowsAtOnce) {
    const int before = changes;
    ASSERT_TRUE(testsupport::writeBytes(path("Ondaline.txt"), "Autre\r\n"));
    titling.ActualiserTitrage();
    EXPECT_GT(changes, before);
    EXPECT_EQ(page.wireLines().at(0).text, "PS=Autre<CR><LF>");
}

TEST_F(EncoderPageTest, AnEmptyTitleShowsNoLineAndWhy) {
    ASSERT_TRUE(testsupport::writeBytes(path("Ondaline.txt"), "\r\n"));
    titling.ActualiserTitrage();
    EXPECT_TRUE(page.wireLines().isEmpty());
    EXPECT_EQ(page.withheld(), kEmptyTextWithheld);
}

TEST_F(EncoderPageTest, APresetFillsEveryFieldAndTheTitleCommand) {
    page.setProfile([] {
        EncoderProfile odd;
        odd.rtPlusSeparator = " / ";
        odd.rtPlusOrder = RtPlusOrder::TitleFirst;
        return odd;
    }());
    page.applyPreset(2); // the software encoder reading UTF-8
    EXPECT_EQ(page.profile(), page.presets().at(2).profile);
    EXPECT_EQ(titling.Commande(), "PS");
    EXPECT_EQ(page.wireLines().at(1).hex.left(14), "54 45 58 54 3D"); // "TEXT="
    EXPECT_TRUE(page.wireLines().at(1).hex.contains("C3 AB"));        // "ë" in UTF-8
    page.applyPreset(0);
    EXPECT_EQ(page.profile(), EncoderProfile{});
    EXPECT_EQ(titling.Commande(), "PS_TEXT");
}

TEST_F(EncoderPageTest, NothingIsSavedWhileLoading) {
    const LoadingMark loading(state);
    EncoderProfile p;
    p.radioTextCommand = "RT";
    page.setProfile(p);
    EXPECT_EQ(page.profile(), p);
    EXPECT_EQ(readEncoderProfile(settings), EncoderProfile{});
}

} // namespace
