// The tray icon component against a stand-in notification area and window: the order list, the animation
// steps, images outside the list, the tooltip, clicks, closing, and a tray host that comes back.

#include "support/fake_notification_area.h"
#include "ui/tpiconebarretache.h"

#include <gtest/gtest.h>

namespace {

class Images : public ImageListSource {
public:
    int n = 9;
    int Count() const override { return n; }
};

class MainWindow : public ApplicationWindow {
public:
    QStringList happened;
    void Restore() override { happened << "restaurer"; }
    void Show() override { happened << "montrer"; }
    void Hide() override { happened << "cacher"; }
    void BringToFront() override { happened << "premier plan"; }
    void Flash(int) override { happened << "clignoter"; }
    void ProcessEvents() override { happened << "messages"; }
};

class PiconeTest : public testing::Test {
protected:
    void SetUp() override {
        picone.SetImageList(&images);
        picone.Bind(&zone, &window);
        picone.Load();
    }
    testsupport::FakeNotificationArea zone;
    MainWindow window;
    Images images;
    TPiconeBarreTache picone;
};

TEST_F(PiconeTest, LoadingAddsTheIconShowingImageNumIconeImageList) {
    EXPECT_EQ(zone.adds, 1);
    EXPECT_TRUE(picone.IconShown());
    EXPECT_EQ(zone.icon.image, 1);
    EXPECT_EQ(picone.ImageCourante(), 1);
}

TEST_F(PiconeTest, OrderListTakesDigitsAndCommasOnly) {
    struct Case {
        QByteArray order;
        int count;
    };
    for (const Case& c : {Case{"1,2,3", 3}, Case{"", 0}, Case{"7", 1}, Case{",", 2}, Case{"1,,2", 3}}) {
        picone.SetOrdreImageListAffiche(c.order);
        EXPECT_EQ(picone.NombreOrdre(), c.count) << c.order.constData();
    }
    picone.SetOrdreImageListAffiche("1,2");
    for (const QByteArray wrong : {"1;2", "1, 2", "a", "-1"}) {
        try {
            picone.SetOrdreImageListAffiche(wrong);
            ADD_FAILURE() << "accepted " << wrong.constData();
        } catch (const ExceptionNumsImageLIstAffiche& e) {
            EXPECT_TRUE(e.Message().startsWith("Erreur dans PiconeBarreTache : Mauvaise entr\xE9"
                                               "e dans NumsImageListAffiche."));
        }
        EXPECT_EQ(picone.OrdreImageListAffiche(), "1,2");
        EXPECT_EQ(picone.NombreOrdre(), 2);
    }
}

TEST_F(PiconeTest, AnimationStartsAtTheSecondEntryAndKeepsItsPositionAcrossLists) {
    picone.SetOrdreImageListAffiche("1,2,3,4,1");
    QList<int> seen;
    for (int i = 0; i < 6; ++i) {
        picone.AnimationSuivante();
        seen << zone.icon.image;
    }
    EXPECT_EQ(seen, (QList<int>{2, 3, 4, 1, 1, 2}));
    // A new list keeps the position: the next tick shows the entry after it.
    picone.SetOrdreImageListAffiche("5,6,7");
    picone.AnimationSuivante();
    EXPECT_EQ(picone.PositionOrdre(), 2);
    EXPECT_EQ(zone.icon.image, 7);
}

TEST_F(PiconeTest, ImagesOutsideTheListFollowTheRules) {
    // A single entry: every tick shows it.
    picone.SetOrdreImageListAffiche("2");
    for (int i = 0; i < 3; ++i) {
        picone.AnimationSuivante();
        EXPECT_EQ(zone.icon.image, 2);
    }
    // An entry beyond the list shows the last image.
    picone.SetOrdreImageListAffiche("40");
    picone.AnimationSuivante();
    EXPECT_EQ(zone.icon.image, 8);
    // Asked directly, an image outside the list changes nothing but the image asked for.
    picone.AfficherIconeImageList(300);
    EXPECT_EQ(picone.ImageCourante(), 300);
    EXPECT_EQ(zone.icon.image, 8);
    // Without an order list the images are shown in turn, wrapping.
    picone.SetOrdreImageListAffiche("");
    picone.AfficherIconeImageList(7);
    picone.AnimationSuivante();
    picone.AnimationSuivante();
    EXPECT_EQ(zone.icon.image, 0);
}

TEST_F(PiconeTest, SwitchingTheAnimationOffShowsNumIconeImageListAtOnce) {
    picone.SetOrdreImageListAffiche("1,2,3");
    picone.SetAnimation(true);
    picone.AnimationSuivante();
    picone.SetNumIconeImageList(4);
    EXPECT_EQ(zone.icon.image, 2); // running: the number waits
    picone.SetAnimation(false);
    EXPECT_EQ(zone.icon.image, 4);
    EXPECT_FALSE(picone.Animation());
}

TEST_F(PiconeTest, TooltipIsCutTo127Characters) {
    picone.SetHint(QString(200, 'x'));
    EXPECT_EQ(zone.tip.size(), 127);
    EXPECT_EQ(picone.Hint().size(), 200);
    picone.SetHint(QString::fromUtf8("Plugin Radio D\u00e9mo \u20ac \u4e2d"));
    EXPECT_EQ(zone.tip, QString::fromUtf8("Plugin Radio D\u00e9mo \u20ac ?"));
}

TEST_F(PiconeTest, ClicksShowTheApplicationAndOpenTheMenuAsTheSwitchesSay) {
    QList<Qt::MouseButton> pressed;
    QObject::connect(&picone, &TPiconeBarreTache::OnMouseDown, [&](Qt::MouseButton b, QPoint p) {
        pressed << b;
        EXPECT_EQ(p, zone.cursor);
    });
    // No menu assigned: a right click opens nothing, the event still fires.
    picone.AreaCallback(TPiconeBarreTache::RightButtonDown);
    EXPECT_TRUE(zone.menus.isEmpty());
    picone.MenuPop = true;
    picone.AreaCallback(TPiconeBarreTache::RightButtonDown);
    EXPECT_EQ(zone.menus, QList<QPoint>{zone.cursor});
    EXPECT_TRUE(window.happened.isEmpty() || !window.happened.contains("montrer"));

    // Left click with both switches: the application is shown first, then the menu opens.
    picone.MenuSiClicGauche = true;
    window.happened.clear();
    zone.menus.clear();
    picone.AreaCallback(TPiconeBarreTache::LeftButtonDown);
    EXPECT_EQ(window.happened, (QStringList{"restaurer", "montrer", "premier plan", "messages"}));
    EXPECT_EQ(zone.menus.size(), 1);
    EXPECT_TRUE(picone.GrandeIconeVisible());
    EXPECT_EQ(pressed, (QList<Qt::MouseButton>{Qt::RightButton, Qt::RightButton, Qt::LeftButton}));

    // A double click shows the application only when asked to.
    window.happened.clear();
    picone.AreaCallback(TPiconeBarreTache::LeftDoubleClick);
    EXPECT_TRUE(window.happened.isEmpty());
    picone.OuvreSiDblClick = true;
    picone.AreaCallback(TPiconeBarreTache::LeftDoubleClick);
    EXPECT_TRUE(window.happened.contains("montrer"));
}

TEST_F(PiconeTest, ClosingHidesOnlyWhileReduireSiFinAndANotificationAreaExists) {
    EXPECT_TRUE(picone.OwnerClosing());
    EXPECT_EQ(window.happened, QStringList{"cacher"});
    EXPECT_TRUE(zone.present);
    // No notification area: a hidden window could not be brought back, so the close goes on.
    zone.host = false;
    window.happened.clear();
    EXPECT_FALSE(picone.OwnerClosing());
    EXPECT_TRUE(window.happened.isEmpty());
    zone.host = true;
    picone.ReduireSiFin = false;
    EXPECT_FALSE(picone.OwnerClosing());
}

TEST_F(PiconeTest, TheIconIsAddedAgainWhenTheTrayHostComesBack) {
    picone.WatchHost();
    EXPECT_EQ(zone.adds, 1); // present all along: nothing to do
    zone.host = false;
    picone.WatchHost();
    EXPECT_EQ(zone.adds, 1);
    zone.host = true;
    picone.WatchHost();
    EXPECT_EQ(zone.adds, 2);
    picone.WatchHost();
    EXPECT_EQ(zone.adds, 2);
    // An icon taken out of the tray on purpose is not brought back.
    picone.SetPetiteIconeVisible(false);
    EXPECT_FALSE(zone.present);
    zone.host = false;
    picone.WatchHost();
    zone.host = true;
    picone.WatchHost();
    EXPECT_EQ(zone.adds, 2);
}

} // namespace
