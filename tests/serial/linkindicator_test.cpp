// Link indicators: following a port's connection, the program's own states, and what the control paints.

#include "serial/ecomport.h"
#include "serial/widgets/tcomled.h"
#include "support/simulated_port.h"

#include <QImage>
#include <QTimer>

namespace {

// Fixture for the indicator tests; the base SetUp runs first so that `port` exists, then every
// state passed to OnChange is recorded in `changes`, repeats included.
class LinkIndicatorTest : public testsupport::SimulatedPort {
protected:
    void SetUp() override {
        SimulatedPort::SetUp();
        led.OnChange = [this](TLedState s) { changes.push_back(s); };
    }
    LinkIndicator led;
    std::vector<TLedState> changes;
};

TEST_F(LinkIndicatorTest, UnboundItTakesAnyStateAndNotifiesEachTime) {
    // Setting lsOn twice notifies twice, so OnChange fires on every SetState, not only when the
    // state differs.
    for (TLedState s : {lsOn, lsOn, lsOff})
        led.SetState(s);
    EXPECT_EQ(changes, (std::vector<TLedState>{lsOn, lsOn, lsOff}));
    EXPECT_EQ(led.State(), lsOff);
}

TEST_F(LinkIndicatorTest, BoundItFollowsTheConnectionAndRefusesStates) {
    led.SetComPort(&port);
    // While bound, SetState throws EComPort with CE_LedStateFailed and records nothing.
    try {
        led.SetState(lsOn);
        FAIL() << "state accepted";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Code(), CE_LedStateFailed);
    }
    // The callback lets pending events run before the port's open returns.
    bool ranDuringOpen = false;
    // A zero-delay timer runs only when the event loop turns, so ranDuringOpen shows that Open
    // processed events before returning.
    QTimer::singleShot(0, [&] { ranDuringOpen = true; });
    port.Open();
    EXPECT_TRUE(ranDuringOpen);
    port.Close();
    // Only the open and the close are recorded; the refused SetState added nothing.
    EXPECT_EQ(changes, (std::vector<TLedState>{lsOn, lsOff}));
    EXPECT_EQ(led.State(), lsOff);
}

TEST_F(LinkIndicatorTest, BindingToAnOpenPortLightsAtOnceAndUnbindingGoesOff) {
    port.Open();
    // Binding to a port that is already open lights the indicator without calling OnChange, and
    // unbinding turns it off just as silently.
    led.SetComPort(&port);
    EXPECT_EQ(led.State(), lsOn);
    led.SetComPort(nullptr);
    EXPECT_EQ(led.State(), lsOff);
    EXPECT_TRUE(changes.empty());
    led.SetState(lsOn); // unbound again: accepted
    port.Close();
    EXPECT_EQ(led.State(), lsOn);
}

TEST(LinkIndicator, APortThatGoesAwayLeavesItOffAndUnbound) {
    LinkIndicator led;
    auto port = std::make_unique<TComPort>();
    led.SetComPort(port.get());
    // Destroying the bound port unbinds the indicator and leaves it off, after which states are
    // accepted again.
    port.reset();
    EXPECT_EQ(led.ComPort(), nullptr);
    EXPECT_EQ(led.State(), lsOff);
    led.SetState(lsOn);
    EXPECT_EQ(led.State(), lsOn);
}

QRgb pixelAtCentre(TComLed& control) {
    return control.grab().toImage().pixel(control.width() / 2, control.height() / 2);
}

TEST(TComLed, PaintsTheImageOfItsStateCentredAndOffWhenDisabled) {
    TComLed control;
    control.SetKind(lkGreenLight);
    control.resize(77, 22);
    // With a 16-pixel image: ((77-16)/2, (22-16)/2) = (30, 3); at 10x10 the expected position is
    // (0,0), not (-3,-3).
    EXPECT_EQ(control.ImagePosition(), QPoint((77 - 16) / 2, (22 - 16) / 2));
    control.resize(10, 10);
    EXPECT_EQ(control.ImagePosition(), QPoint(0, 0));
    control.resize(77, 22);

    const QRgb off = pixelAtCentre(control);
    control.Led().SetState(lsOn);
    const QRgb on = pixelAtCentre(control);
    EXPECT_GT(qGreen(on), qRed(on) + 80);
    EXPECT_GT(qGreen(on), qGreen(off) + 80);
    control.setEnabled(false);
    // Disabled, the control paints the off image even though its state is still lsOn.
    EXPECT_EQ(pixelAtCentre(control), off);
}

TEST(TComLed, EachKindHasItsColourAndCustomKeepsItsImages) {
    struct Row {
        TLedKind kind;
        int (*dominant)(QRgb);
    };
    for (const Row& row : {Row{lkRedLight, qRed}, Row{lkGreenLight, qGreen}, Row{lkBlueLight, qBlue}}) {
        const QImage on = ImageLed(row.kind, lsOn).toImage();
        // (11,11) lies inside the lamp body and (0,0) outside it.
        const QRgb body = on.pixel(11, 11);
        EXPECT_EQ(row.dominant(body), std::max({qRed(body), qGreen(body), qBlue(body)})) << row.kind;
        EXPECT_EQ(qAlpha(on.pixel(0, 0)), 0) << row.kind; // transparent outside the lamp
    }
    TComLed control;
    QPixmap mine(4, 4);
    mine.fill(Qt::magenta);
    control.SetImages(mine, mine);
    control.SetKind(lkCustom);
    // grab forces a paint before ImageOn is compared with the custom pixmap.
    control.grab();
    EXPECT_EQ(control.ImageOn().toImage(), mine.toImage());
}

} // namespace
