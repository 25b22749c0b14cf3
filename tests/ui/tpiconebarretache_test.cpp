// The tray icon component against a stand-in notification area and window: the order list, the animation
// steps, images outside the list, the tooltip, clicks, closing, and a tray host that comes back.

#include "support/fake_notification_area.h"
#include "ui/tpiconebarretache.h"

#include <gtest/gtest.h>

namespace {

class Images : public ListeImages {
public:
    int n = 9;
    int Count() const override { return n; }
};

class Fenetre : public FenetreApplication {
public:
    QStringList faits;
    void Restaurer() override { faits << "restaurer"; }
    void Montrer() override { faits << "montrer"; }
    void Cacher() override { faits << "cacher"; }
    void PremierPlan() override { faits << "premier plan"; }
    void Clignoter(int) override { faits << "clignoter"; }
    void TraiterMessages() override { faits << "messages"; }
};

class PiconeTest : public testing::Test {
protected:
    void SetUp() override {
        picone.SetImageList(&images);
        picone.Lier(&zone, &fenetre);
        picone.Charger();
    }
    testsupport::ZoneFactice zone;
    Fenetre fenetre;
    Images images;
    TPiconeBarreTache picone;
};

TEST_F(PiconeTest, LoadingAddsTheIconShowingImageNumIconeImageList) {
    EXPECT_EQ(zone.ajouts, 1);
    EXPECT_TRUE(picone.IconeMontree());
    EXPECT_EQ(zone.icone.image, 1);
    EXPECT_EQ(picone.ImageCourante(), 1);
}

TEST_F(PiconeTest, OrderListTakesDigitsAndCommasOnly) {
    struct Case {
        QByteArray ordre;
        int nombre;
    };
    for (const Case& c : {Case{"1,2,3", 3}, Case{"", 0}, Case{"7", 1}, Case{",", 2}, Case{"1,,2", 3}}) {
        picone.SetOrdreImageListAffiche(c.ordre);
        EXPECT_EQ(picone.NombreOrdre(), c.nombre) << c.ordre.constData();
    }
    picone.SetOrdreImageListAffiche("1,2");
    for (const QByteArray mauvais : {"1;2", "1, 2", "a", "-1"}) {
        try {
            picone.SetOrdreImageListAffiche(mauvais);
            ADD_FAILURE() << "accepted " << mauvais.constData();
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
    QList<int> vues;
    for (int i = 0; i < 6; ++i) {
        picone.AnimationSuivante();
        vues << zone.icone.image;
    }
    EXPECT_EQ(vues, (QList<int>{2, 3, 4, 1, 1, 2}));
    // A new list keeps the position: the next tick shows the entry after it.
    picone.SetOrdreImageListAffiche("5,6,7");
    picone.AnimationSuivante();
    EXPECT_EQ(picone.PositionOrdre(), 2);
    EXPECT_EQ(zone.icone.image, 7);
}

TEST_F(PiconeTest, ImagesOutsideTheListFollowTheRules) {
    // A single entry: every tick shows it.
    picone.SetOrdreImageListAffiche("2");
    for (int i = 0; i < 3; ++i) {
        picone.AnimationSuivante();
        EXPECT_EQ(zone.icone.image, 2);
    }
    // An entry beyond the list shows the last image.
    picone.SetOrdreImageListAffiche("40");
    picone.AnimationSuivante();
    EXPECT_EQ(zone.icone.image, 8);
    // Asked directly, an image outside the list changes nothing but the image asked for.
    picone.AfficherIconeImageList(300);
    EXPECT_EQ(picone.ImageCourante(), 300);
    EXPECT_EQ(zone.icone.image, 8);
    // Without an order list the images are shown in turn, wrapping.
    picone.SetOrdreImageListAffiche("");
    picone.AfficherIconeImageList(7);
    picone.AnimationSuivante();
    picone.AnimationSuivante();
    EXPECT_EQ(zone.icone.image, 0);
}

TEST_F(PiconeTest, SwitchingTheAnimationOffShowsNumIconeImageListAtOnce) {
    picone.SetOrdreImageListAffiche("1,2,3");
    picone.SetAnimation(true);
    picone.AnimationSuivante();
    picone.SetNumIconeImageList(4);
    EXPECT_EQ(zone.icone.image, 2); // running: the number waits
    picone.SetAnimation(false);
    EXPECT_EQ(zone.icone.image, 4);
    EXPECT_FALSE(picone.Animation());
}

TEST_F(PiconeTest, TooltipIsCutTo127Characters) {
    picone.SetHint(QString(200, 'x'));
    EXPECT_EQ(zone.bulle.size(), 127);
    EXPECT_EQ(picone.Hint().size(), 200);
    picone.SetHint(QString::fromUtf8("Plugin Radio D\u00e9mo \u20ac \u4e2d"));
    EXPECT_EQ(zone.bulle, QString::fromUtf8("Plugin Radio D\u00e9mo \u20ac ?"));
}

TEST_F(PiconeTest, ClicksShowTheApplicationAndOpenTheMenuAsTheSwitchesSay) {
    QList<Qt::MouseButton> enfonces;
    QObject::connect(&picone, &TPiconeBarreTache::OnMouseDown, [&](Qt::MouseButton b, QPoint p) {
        enfonces << b;
        EXPECT_EQ(p, zone.curseur);
    });
    // No menu assigned: a right click opens nothing, the event still fires.
    picone.RappelZone(TPiconeBarreTache::DroitEnfonce);
    EXPECT_TRUE(zone.menus.isEmpty());
    picone.MenuPop = true;
    picone.RappelZone(TPiconeBarreTache::DroitEnfonce);
    EXPECT_EQ(zone.menus, QList<QPoint>{zone.curseur});
    EXPECT_TRUE(fenetre.faits.isEmpty() || !fenetre.faits.contains("montrer"));

    // Left click with both switches: the application is shown first, then the menu opens.
    picone.MenuSiClicGauche = true;
    fenetre.faits.clear();
    zone.menus.clear();
    picone.RappelZone(TPiconeBarreTache::GaucheEnfonce);
    EXPECT_EQ(fenetre.faits, (QStringList{"restaurer", "montrer", "premier plan", "messages"}));
    EXPECT_EQ(zone.menus.size(), 1);
    EXPECT_TRUE(picone.GrandeIconeVisible());
    EXPECT_EQ(enfonces, (QList<Qt::MouseButton>{Qt::RightButton, Qt::RightButton, Qt::LeftButton}));

    // A double click shows the application only when asked to.
    fenetre.faits.clear();
    picone.RappelZone(TPiconeBarreTache::GaucheDoubleClic);
    EXPECT_TRUE(fenetre.faits.isEmpty());
    picone.OuvreSiDblClick = true;
    picone.RappelZone(TPiconeBarreTache::GaucheDoubleClic);
    EXPECT_TRUE(fenetre.faits.contains("montrer"));
}

TEST_F(PiconeTest, ClosingHidesOnlyWhileReduireSiFinAndANotificationAreaExists) {
    EXPECT_TRUE(picone.FermetureOwner());
    EXPECT_EQ(fenetre.faits, QStringList{"cacher"});
    EXPECT_TRUE(zone.present);
    // No notification area: a hidden window could not be brought back, so the close goes on.
    zone.hote = false;
    fenetre.faits.clear();
    EXPECT_FALSE(picone.FermetureOwner());
    EXPECT_TRUE(fenetre.faits.isEmpty());
    zone.hote = true;
    picone.ReduireSiFin = false;
    EXPECT_FALSE(picone.FermetureOwner());
}

TEST_F(PiconeTest, TheIconIsAddedAgainWhenTheTrayHostComesBack) {
    picone.SurveillerHote();
    EXPECT_EQ(zone.ajouts, 1); // present all along: nothing to do
    zone.hote = false;
    picone.SurveillerHote();
    EXPECT_EQ(zone.ajouts, 1);
    zone.hote = true;
    picone.SurveillerHote();
    EXPECT_EQ(zone.ajouts, 2);
    picone.SurveillerHote();
    EXPECT_EQ(zone.ajouts, 2);
    // An icon taken out of the tray on purpose is not brought back.
    picone.SetPetiteIconeVisible(false);
    EXPECT_FALSE(zone.present);
    zone.hote = false;
    picone.SurveillerHote();
    zone.hote = true;
    picone.SurveillerHote();
    EXPECT_EQ(zone.ajouts, 2);
}

} // namespace
