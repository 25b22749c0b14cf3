#pragma once
// TComLed: a small indicator that paints its on or off image, centred, and binds to the indicator's
// behaviour (LinkIndicator). A disabled indicator shows its off image. Clicks are reported by clicked(); a
// double click is one click and one doubleClicked().

#include "serial/linkindicator.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

// The images of a kind, painted by the program (lkCustom has none).
QPixmap ImageLed(TLedKind kind, TLedState state);

class TComLed : public QWidget {
    Q_OBJECT

public:
    // led: the behaviour to show, which must outlive the control; null gives the control its own.
    explicit TComLed(LinkIndicator* led = nullptr, QWidget* parent = nullptr);
    ~TComLed() override;

    LinkIndicator& Led() const { return *led_; }
    TLedKind Kind() const { return led_->Kind; }
    // Loads the images of the kind (lkCustom keeps the images it was given).
    void SetKind(TLedKind kind);
    void SetImages(const QPixmap& on, const QPixmap& off);
    const QPixmap& ImageOn() const { return on_; }
    const QPixmap& ImageOff() const { return off_; }
    // The image painted now.
    const QPixmap& ImageCourante() const;
    // Where the image is painted: half the free space on each axis, never below 0.
    QPoint ImagePosition() const;

    QSize sizeHint() const override { return {25, 25}; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void loadImages();

    std::unique_ptr<LinkIndicator> own_;
    LinkIndicator* led_;
    QPixmap on_, off_;
    bool endsDoubleClick_ = false; // the next release ends a double click
};
