// The trigger-text event on its own: what each title of a sequence queues, the indicator and its change
// handler, the settings it writes and restores.

#include "commandrecorder.h"
#include "core/inifile.h"
#include "core/settings_table.h"
#include "support/files.h"
#include "titling/pageactionstate.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The deferred save as the event sees it: counts the requests.
class CountingSave : public DeferredSave {
public:
    void Commandes_MemoChange() override { ++demandes; }
    int demandes = 0;
};

class TEvenementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        reglages = FichierIni(QFile::encodeName(dir.path()) + "/settings.ini");
        // The port indicator's change handler queues the encoder's status as the window's does.
        evenement.Com_LedChange = [this] {
            journal.push_back(
                {"<led " + QByteArray::number(int(evenement.Evenement_Led.State())) + ">", AnswerTarget::None});
        };
        evenement.Evenement_Texte = "PUB";
        evenement.Evenement_Ouverture = {"  OUVRE 1 ", "", " \t ", "OUVRE 2"};
        evenement.Evenement_Fermeture = {"FERME 1", "   ", "\tFERME 2\t"};
    }

    // Runs the check on each title and returns what each run queued, plus its result.
    QByteArrayList run(const QByteArray& titre, bool* resultat = nullptr) {
        journal.clear();
        const bool r = evenement.VerifierEvenement(titre);
        if (resultat) *resultat = r;
        QByteArrayList texts;
        for (const testsupport::Queued& q : journal)
            texts.append(q.text);
        return texts;
    }

    QTemporaryDir dir;
    FichierIni reglages{QByteArray()};
    // What the event queued, and the indicator's changes, in order.
    std::vector<testsupport::Queued> journal;
    testsupport::CommandRecorder recorder{journal};
    TEvenement evenement{reglages, recorder};
};

TEST_F(TEvenementTest, OpeningCommandsOnceAtTheFirstTitleClosingCommandsOnceAtTheFirstTitleWithout) {
    bool r = false;
    EXPECT_EQ(run("PUB - Spot 1", &r), (QByteArrayList{"<led 1>", "OUVRE 1", "OUVRE 2"}));
    EXPECT_TRUE(r);
    EXPECT_TRUE(evenement.EvenementActif());
    EXPECT_EQ(run("PUB - Spot 2", &r), QByteArrayList{});
    EXPECT_FALSE(r);
    EXPECT_EQ(run("Artiste - Chanson", &r), (QByteArrayList{"<led 0>", "FERME 1", "FERME 2"}));
    EXPECT_FALSE(r);
    EXPECT_FALSE(evenement.EvenementActif());
    EXPECT_EQ(evenement.Evenement_Led.State(), lsOff);
    EXPECT_EQ(run("Autre - Chanson", &r), QByteArrayList{});
}

TEST_F(TEvenementTest, TheSearchIsCaseSensitiveOnTheRawTitleAndTheTriggerIsTrimmed) {
    evenement.Evenement_Texte = "pub";
    EXPECT_EQ(run("PUB - Spot 1"), QByteArrayList{});
    evenement.Evenement_Texte = "  PUB \t";
    EXPECT_EQ(run("xxPUBxx").size(), 3);
    // Blanks around the trigger are not searched: "PUB" inside a word still counts.
    EXPECT_TRUE(evenement.EvenementActif());
}

TEST_F(TEvenementTest, AnEmptyOrBlankTriggerChangesNothingAndKeepsTheIndicator) {
    run("PUB");
    ASSERT_TRUE(evenement.EvenementActif());
    for (const QByteArray& blank : {QByteArray(), QByteArray("   "), QByteArray(" \t\r\n ")}) {
        evenement.Evenement_Texte = blank;
        bool r = true;
        EXPECT_EQ(run("Artiste - Chanson", &r), QByteArrayList{});
        EXPECT_FALSE(r);
        EXPECT_TRUE(evenement.EvenementActif());
        EXPECT_EQ(evenement.Evenement_Led.State(), lsOn);
    }
    // A trigger entered again and a title without it close the event.
    evenement.Evenement_Texte = "PUB";
    EXPECT_EQ(run("Artiste - Chanson"), (QByteArrayList{"<led 0>", "FERME 1", "FERME 2"}));
}

TEST_F(TEvenementTest, ATitleOfBlanksOnlyNeverHoldsTheTrigger) {
    evenement.Evenement_Texte = " ";
    EXPECT_EQ(run("   "), QByteArrayList{});
    EXPECT_FALSE(evenement.EvenementActif());
}

TEST_F(TEvenementTest, AClickOnTheIndicatorRunsThePortIndicatorsClickHandler) {
    int clics = 0;
    evenement.Com_LedClick = [&] { ++clics; };
    evenement.Evenement_LedClick();
    EXPECT_EQ(clics, 1);
}

TEST_F(TEvenementTest, TexteChangeWritesTheTextAsTypedAndTheOppositeOfTheBox) {
    evenement.Evenement_Texte = " PUB ";
    evenement.Evenement_PasTitrer = true;
    evenement.Evenement_TexteChange();
    QByteArray contenu;
    {
        QFile f(QFile::decodeName(reglages.Chemin()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contenu = f.readAll();
    }
    EXPECT_EQ(contenu, "[Ev\xE9nement]\r\nTexte d\xE9"
                       "clencheur= PUB \r\nTitrer=0\r\n");
    // Written as typed: the blanks come back only as far as the settings file keeps them.
    EXPECT_EQ(reglages.LireTexte(settings::TriggerText.section(), settings::TriggerText.key()), "PUB");
}

TEST_F(TEvenementTest, TexteChangeWritesNothingWhileLoadingOrUninstalling) {
    bool chargement = true;
    evenement.ChargementEnCours = [&] { return chargement; };
    evenement.Evenement_TexteChange();
    chargement = false;
    reglages.Seal(); // what a confirmed uninstall does to the window's settings
    evenement.Evenement_TexteChange();
    EXPECT_FALSE(QFile::exists(QFile::decodeName(reglages.Chemin())));
}

TEST_F(TEvenementTest, RestoreReadsListsTriggerAndOptionAndTheEventStartsOff) {
    ASSERT_TRUE(testsupport::writeBytes(reglages.Chemin(),
                                        "[Ev\xE9nement]\r\nLigne ouverture 1=A\r\nLigne ouverture 2= B \r\n"
                                        "Ligne fermeture 1=C\r\nLigne fermeture 3=orphan\r\n"
                                        "Texte d\xE9"
                                        "clencheur=PUB\r\nTitrer=0\r\n"));
    int changes = 0;
    QObject::connect(&evenement, &TEvenement::changed, [&] { ++changes; });
    evenement.RestaurerListes(reglages);
    evenement.RestaurerDeclencheur(reglages);
    EXPECT_EQ(evenement.Evenement_Ouverture, (QByteArrayList{"A", "B"}));
    EXPECT_EQ(evenement.Evenement_Fermeture, (QByteArrayList{"C"}));
    EXPECT_EQ(evenement.Evenement_Texte, "PUB");
    EXPECT_TRUE(evenement.Evenement_PasTitrer);
    EXPECT_FALSE(evenement.EvenementActif());
    EXPECT_GE(changes, 1);
    // Missing keys: an empty trigger and titles sent.
    FichierIni vide(QFile::encodeName(dir.path()) + "/none.ini");
    evenement.RestaurerDeclencheur(vide);
    EXPECT_EQ(evenement.Evenement_Texte, "");
    EXPECT_FALSE(evenement.Evenement_PasTitrer);
}

TEST_F(TEvenementTest, ListEditsAskForTheDeferredSave) {
    CountingSave save;
    evenement.setDeferredSave(save);
    evenement.Evenement_OuvertureChange({"X"});
    evenement.Evenement_FermetureChange({"Y", ""});
    EXPECT_EQ(save.demandes, 2);
    EXPECT_EQ(evenement.Evenement_Ouverture, QByteArrayList{"X"});
    EXPECT_EQ(evenement.Evenement_Fermeture, (QByteArrayList{"Y", ""}));
}

} // namespace
