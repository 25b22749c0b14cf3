// The "Encodeur" page widget on Qt's offscreen platform: its controls follow the profile and change it, and
// its byte view follows every change. With ONDALINE_SCREENSHOT set to a file name, the page is also saved
// there as a PNG picture, for a look at it.

#include "titling/widgets/encoderpagewidget.h"

#include "pagetitragestate_fixture.h"
#include "titling/encoderpage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

namespace {

class EncoderPageWidgetTest : public testsupport::TitlingTest {
protected:
    void SetUp() override {
        TitlingTest::SetUp();
        ASSERT_TRUE(testsupport::writeBytes(path("Ondaline.txt"), "Indochine - L'aventurier \xE9t\xE9\r\n"));
        titling.setOptions({false, false, false, true});
        armOn(path("Ondaline.txt"));
        widget.resize(488, 440);
        widget.bind(page);
    }
    EncoderPage page{titling, settings, state};
    EncoderPageWidget widget;
};

TEST_F(EncoderPageWidgetTest, APresetFillsTheFieldsAndTheViewShowsTheBytes) {
    widget.presets->setCurrentIndex(3);
    emit widget.presets->activated(3); // the software encoder reading UTF-8
    EXPECT_EQ(widget.characterSet->currentText(), "UTF-8");
    EXPECT_EQ(widget.radioTextCommand->text(), "TEXT");
    EXPECT_EQ(widget.rtPlusCommand->text(), "RTP");
    const QString view = widget.wireView->toPlainText();
    EXPECT_TRUE(view.contains(QString::fromUtf8("TEXT=Indochine - L'aventurier été<CR><LF>"))) << view.toStdString();
    EXPECT_TRUE(view.contains("C3 A9 74 C3 A9 0D 0A")) << view.toStdString();
    EXPECT_TRUE(view.contains("RTP=1,12,15,4,0,8<CR><LF>")) << view.toStdString();
    if (qEnvironmentVariableIsSet("ONDALINE_SCREENSHOT")) {
        EXPECT_TRUE(widget.grab().save(qEnvironmentVariable("ONDALINE_SCREENSHOT"), "PNG"));
    }
}

TEST_F(EncoderPageWidgetTest, EditingAFieldChangesTheProfileAndTheView) {
    widget.characterSet->setCurrentIndex(1); // RDS
    EXPECT_EQ(page.profile().format.characterSet, CharacterSet::Rds);
    EXPECT_TRUE(widget.wireView->toPlainText().contains("82 74 82 0D 0A"));
    widget.lineEnd->setCurrentIndex(2); // LF
    EXPECT_TRUE(widget.wireView->toPlainText().contains("82 74 82 0A"));
    widget.radioTextCommand->setText("RT1");
    emit widget.radioTextCommand->textEdited("RT1");
    EXPECT_EQ(page.profile().radioTextCommand, "RT1");
    EXPECT_TRUE(widget.wireView->toPlainText().contains("RT1="));
}

TEST_F(EncoderPageWidgetTest, AnEmptyTitleSaysWhyNothingIsSent) {
    ASSERT_TRUE(testsupport::writeBytes(path("Ondaline.txt"), "\r\n"));
    titling.ActualiserTitrage();
    EXPECT_TRUE(widget.wireView->toPlainText().isEmpty());
    EXPECT_EQ(widget.withheld->text(), QString::fromUtf8("(texte vide : rien n'est envoyé)"));
}

} // namespace
