// The encoder's verdict on a command, heard as the window wires it (send queue, link supervisor, port page):
// a refusal shows in Com_Erreur whatever bytes carry it, stays through answers that judge nothing, and goes at
// the next accepted command; another error shown meanwhile is not the encoder's to clear.

#include "pageparametragestate_fixture.h"

namespace {

using testsupport::waitUntil;

class RefusalTest : public testsupport::PageParametrageStateTest {
protected:
    void SetUp() override {
        PageParametrageStateTest::SetUp();
        restoreAndOpen();
    }
    // Sends request from the request box, the encoder answering reply (raw bytes), and waits until the answer
    // box shows answer and the queue is idle.
    void ask(const QByteArray& request, const QByteArray& reply, const QByteArray& answer) {
        enc0->queueRawReply(reply);
        page->Reponse.clear();
        page->Requete = request;
        page->RequeteChange(true);
        page->Requete_DemanderClick();
        EXPECT_TRUE(waitUntil([&] { return page->Reponse == answer; })) << page->Reponse.constData();
        ASSERT_TRUE(drained());
    }
};

const QByteArray kNone = "(aucune) ";

QByteArray refusal(const QByteArray& command, const QByteArray& answer) {
    return "Commande refus\xE9"
           "e par l'encodeur : " +
           command + " (r\xE9ponse " + answer + ")";
}

// The rows run in order: each one starts from what the one before left in Com_Erreur.
TEST_F(RefusalTest, ARefusalStaysUntilACommandIsAccepted) {
    struct Row {
        const char* name;
        QByteArray request;
        QByteArray reply;
        QByteArray answer; // as the answer box shows it
        QByteArray shown;  // Com_Erreur afterwards
    };
    const Row rows[] = {
        {"refused without a line end", "PS_TEXT=A", "NO", "NO", refusal("PS_TEXT=A", "NO")},
        {"a value judges nothing", "PS_TEXT?", "NOEL\r\n", "NOEL", refusal("PS_TEXT=A", "NO")},
        {"partly done is no acceptance", "PS_TEXT=B", "/\r\n", "/", refusal("PS_TEXT=A", "NO")},
        {"accepted in the other family", "PS_TEXT=C", "+\r\n", "+", kNone},
        // Cut at the zero byte; the ampersand doubled so that the label shows it.
        {"refused with a zero byte", "RT=D & E", QByteArray("!\0junk\r\n", 8), "!", refusal("RT=D && E", "!")},
        {"accepted in lower case", "RT=F", " ok \r\n", "ok", kNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ask(row.request, row.reply, row.answer);
        EXPECT_EQ(page->Com_Erreur, row.shown);
        EXPECT_EQ(page->Com_Erreur_Refusal(), row.shown != kNone);
    }
}

TEST_F(RefusalTest, AnotherErrorShownAfterARefusalStaysWhenACommandIsAccepted) {
    ask("PS_TEXT=A", "-\r\n", "-");
    ASSERT_TRUE(page->Com_Erreur_Refusal());
    page->ShowError(AppError("Erreur du port"));
    ask("PS_TEXT=B", "OK\r\n", "OK");
    EXPECT_EQ(page->Com_Erreur, "Erreur du port");
    EXPECT_FALSE(page->Com_Erreur_Refusal());
}

} // namespace
