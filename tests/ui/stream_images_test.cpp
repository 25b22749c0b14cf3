// The stream name's frames: the strip's arithmetic on the worked examples, and the frames drawn on images.

#include "ui/stream_strip.h"
#include "ui/widgets/stream_images.h"
#include "ui/widgets/program_images.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(BandeauTest, WidthFramesAndOrderOfTheWorkedExamples) {
    // A text 20 pixels wide: 32, plus 16 to scroll out; frames at 0, 5, ..., 30.
    EXPECT_EQ(bandeau::Largeur(20), 48);
    EXPECT_EQ(bandeau::Decalages(48), (QList<int>{0, 5, 10, 15, 20, 25, 30}));
    EXPECT_EQ(bandeau::Ordre(7), "1,2,3,4,5,6,7,8,1");
    // A name that fits one frame stays put.
    EXPECT_EQ(bandeau::Largeur(9), 16);
    EXPECT_EQ(bandeau::Decalages(16), QList<int>{0});
    EXPECT_EQ(bandeau::Ordre(1), "2");
    EXPECT_EQ(bandeau::Largeur(16), 16);
    EXPECT_EQ(bandeau::Largeur(17), 48);
}

class ImagesFluxTest : public testing::Test {
protected:
    void SetUp() override {
        liste.Add(ImageQuitter(), imagesflux::Transparent);
        liste.Add(ImageIconePlate(), imagesflux::Transparent);
    }
    TImageList liste;
    const QString famille = "Tahoma";
};

TEST_F(ImagesFluxTest, TheFontIsTheLargestBoldSizeNotTallerThanTheIcon) {
    const int taille = imagesflux::TaillePolice(famille);
    EXPECT_GT(taille, 1);
    EXPECT_EQ(imagesflux::Bandeau("Radio", famille).height(), 16);
    QFont plusGrande(famille);
    plusGrande.setBold(true);
    plusGrande.setPointSize(taille + 1);
    QImage mesure(1, 1, QImage::Format_RGB32);
    mesure.setDotsPerMeterX(3780);
    mesure.setDotsPerMeterY(3780);
    EXPECT_GT(QFontMetrics(plusGrande, &mesure).height(), 16);
}

TEST_F(ImagesFluxTest, TheStripHoldsBlackLettersWithTheirGreyShadowOnPureRed) {
    const QImage strip = imagesflux::Bandeau("RADIO", famille);
    EXPECT_EQ(strip.width() % 16, 0);
    EXPECT_GT(strip.width(), 16);
    QSet<QRgb> couleurs;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            couleurs.insert(strip.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(couleurs, (QSet<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(100, 100, 100)}));
    // The shadow lies one pixel right and one down of a letter pixel somewhere.
    bool ombre = false;
    for (int y = 0; y + 1 < strip.height() && !ombre; ++y)
        for (int x = 0; x + 1 < strip.width() && !ombre; ++x)
            ombre = strip.pixel(x, y) == qRgb(0, 0, 0) && strip.pixel(x + 1, y + 1) == qRgb(100, 100, 100);
    EXPECT_TRUE(ombre);
}

TEST_F(ImagesFluxTest, OneLetterMakesOneStillFrameOnThePlainIcon) {
    EXPECT_EQ(imagesflux::Construire("I", famille, liste), "2");
    ASSERT_EQ(liste.Count(), 3);
    const QImage plate = liste.Image(1);
    const QImage image = liste.Image(2);
    int lettre = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            if (image.pixel(x, y) == plate.pixel(x, y)) continue;
            ++lettre;
            EXPECT_TRUE(image.pixel(x, y) == qRgb(0, 0, 0) || image.pixel(x, y) == qRgb(100, 100, 100));
        }
    EXPECT_GT(lettre, 4);
    // The transparent corners of the plain icon stay transparent.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

TEST_F(ImagesFluxTest, ALongerNameScrollsAndTwoChangesLeaveOnlyTheNewFrames) {
    const QByteArray ordre = imagesflux::Construire("Radio Test", famille, liste);
    const int cadres = liste.Count() - 2;
    EXPECT_GT(cadres, 1);
    EXPECT_EQ(ordre, bandeau::Ordre(cadres));
    EXPECT_EQ(cadres, bandeau::Decalages(imagesflux::Bandeau("Radio Test", famille).width()).size());
    // Frame k is the strip from pixel 5k on, drawn over the plain icon.
    const QImage strip = imagesflux::Bandeau("Radio Test", famille);
    for (int k = 0; k < cadres; ++k)
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const QRgb source = strip.pixel(5 * k + i, j);
                const QRgb attendu = source == qRgb(255, 0, 0) ? liste.Image(1).pixel(i, j) : source;
                ASSERT_EQ(liste.Image(2 + k).pixel(i, j), attendu) << k << " " << i << " " << j;
            }

    imagesflux::Retirer(liste);
    EXPECT_EQ(liste.Count(), 2);
    const QByteArray nouvel = imagesflux::Construire("Jazz", famille, liste);
    EXPECT_EQ(liste.Count(), 2 + int(bandeau::Decalages(imagesflux::Bandeau("Jazz", famille).width()).size()));
    EXPECT_EQ(nouvel, bandeau::Ordre(liste.Count() - 2));
}

} // namespace
