/*
 * Paints lamp images for each kind and shows one of them, centred, in a small widget bound to a
 * LinkIndicator. ImageLed draws a 16-pixel lamp for each built-in kind and a null image for
 * lkCustom, whose images come only from SetImages. TComLed repaints whenever the indicator's state
 * changes. A flag shared by the release and double-click handlers stops the release that closes a
 * double click from counting as a second click.
 */
#include "serial/widgets/tcomled.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <utility>

namespace {

// Side of the painted lamp in pixels. In the 25-pixel widget the lamp sits at (25 - 16) / 2 = 4 on
// each axis.
constexpr int kSize = 16;

QColor colourOf(TLedKind kind) {
    switch (kind) {
    case lkRedLight:
        return QColor(230, 20, 20);
    case lkGreenLight:
        return QColor(20, 220, 40);
    case lkBlueLight:
        return QColor(30, 90, 255);
    case lkYellowLight:
        return QColor(250, 220, 0);
    case lkPurpleLight:
        return QColor(170, 40, 210);
    case lkBulb:
        return QColor(255, 250, 200);
    case lkCustom:
        break;
    }
    // lkCustom gives an invalid colour, which ImageLed turns into a null image.
    return {};
}

} // namespace

// A round lamp: lit, a bright body with a white gleam; unlit, the same colour darkened.
QPixmap ImageLed(TLedKind kind, TLedState state) {
    const QColor colour = colourOf(kind);
    if (!colour.isValid()) return {};
    QPixmap image(kSize, kSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = state == lsOn ? colour : colour.darker(300);
    QRadialGradient gradient(QPointF(kSize * 0.38, kSize * 0.35), kSize * 0.6);
    gradient.setColorAt(0, state == lsOn ? QColor(Qt::white) : body.lighter(160));
    gradient.setColorAt(0.35, body);
    gradient.setColorAt(1, body.darker(150));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(gradient);
    // Inset by one pixel so the one-pixel outline stays inside the 16-pixel image.
    p.drawEllipse(QRectF(1, 1, kSize - 2, kSize - 2));
    return image;
}

TComLed::TComLed(LinkIndicator* led, QWidget* parent) : QWidget(parent) {
    if (!led) {
        own_ = std::make_unique<LinkIndicator>();
        led = own_.get();
    }
    led_ = led;
    resize(25, 25);
    loadImages();
    connect(led_, &LinkIndicator::stateChanged, this, [this] { update(); });
}

TComLed::~TComLed() = default;

void TComLed::SetKind(TLedKind kind) {
    led_->Kind = kind;
    // lkCustom keeps whatever images SetImages gave, since ImageLed has none to offer.
    if (kind != lkCustom) loadImages();
    update();
}

void TComLed::SetImages(const QPixmap& on, const QPixmap& off) {
    on_ = on;
    off_ = off;
    update();
}

void TComLed::loadImages() {
    on_ = ImageLed(led_->Kind, lsOn);
    off_ = ImageLed(led_->Kind, lsOff);
}

const QPixmap& TComLed::ImageCourante() const {
    return isEnabled() && led_->State() == lsOn ? on_ : off_;
}

QPoint TComLed::ImagePosition() const {
    const QPixmap& image = ImageCourante();
    return {std::max(0, (width() - image.width()) / 2), std::max(0, (height() - image.height()) / 2)};
}

void TComLed::paintEvent(QPaintEvent*) {
    // For a built-in kind, null images (for example after SetImages with empty pixmaps) are drawn
    // again before painting.
    if ((on_.isNull() || off_.isNull()) && led_->Kind != lkCustom) loadImages();
    QPainter p(this);
    p.drawPixmap(ImagePosition(), ImageCourante());
}

void TComLed::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Reads and clears the flag in one step, so only the single release after a double click is
    // skipped.
    const bool endsDoubleClick = std::exchange(endsDoubleClick_, false);
    // A release outside the widget, after the pointer was dragged away, is no click.
    if (!endsDoubleClick && rect().contains(event->position().toPoint())) emit clicked();
}

// Qt delivers a double click as press, release, double click, release: the second release is no click.
void TComLed::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    endsDoubleClick_ = true;
    emit doubleClicked();
}
