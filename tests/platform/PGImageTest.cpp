// The picture view: scroll bars and client area, positions set by the program against the user's
// scrolls, the rubber band clamped to the picture, and mouse positions under a zoom.
#include "platform/PGImage.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class TZaehlAnsicht : public TPGImage {
public:
    int Horz = 0;
    int Vert = 0;

protected:
    void WMHScroll() override { ++Horz; }
    void WMVScroll() override { ++Vert; }
};

std::unique_ptr<TPixelGraphic> Bild(int w, int h) {
    auto b = std::make_unique<TPixelGraphic>(w, h);
    b->Fill(0x123456);
    return b;
}

} // namespace

TEST(PGImage, ScrollBarsAppearWhereThePictureDoesNotFit) {
    TZaehlAnsicht v;
    v.SetBorderSingle(true);
    v.SetScrollBars(true);
    v.resize(304, 204); // 300 x 200 inside the border
    const int b = v.ScrollBarBreite();
    struct TFall {
        int W, H;
        bool Horz, Vert;
    } faelle[] = {
        {300, 200, false, false},       {301, 100, true, false},          {100, 201, false, true},
        {301, 200 - b + 1, true, true}, // the horizontal bar takes the height the picture needed
        {300 - b + 1, 201, true, true}, {300 - b, 200 - b, false, false},
    };
    for (const TFall& f : faelle) {
        v.PictureAdopt(Bild(f.W, f.H));
        EXPECT_EQ(v.HorzScrollBarVisible(), f.Horz) << f.W << "x" << f.H;
        EXPECT_EQ(v.VertScrollBarVisible(), f.Vert) << f.W << "x" << f.H;
        EXPECT_EQ(v.ClientWidth(), 300 - (f.Vert ? b : 0));
        EXPECT_EQ(v.ClientHeight(), 200 - (f.Horz ? b : 0));
        EXPECT_EQ(v.HorzScrollRange(), f.W);
    }
}

TEST(PGImage, OnlyTheUsersScrollsAreReported) {
    TZaehlAnsicht v;
    v.SetScrollBars(true);
    v.resize(200, 100);
    v.PictureAdopt(Bild(1000, 500));
    v.SetHorzScrollPos(5000); // limited to the range
    EXPECT_EQ(v.HorzScrollPos(), 1000 - v.ClientWidth());
    EXPECT_EQ(v.PictureOrigin().x(), -(1000 - v.ClientWidth()));
    EXPECT_EQ(v.Horz, 0);
    v.HorzScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    v.VertScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.Horz, 1);
    EXPECT_EQ(v.Vert, 1);
    // A smaller picture needs no bar: its positions read 0 and it lies centred.
    v.PictureAdopt(Bild(50, 20));
    EXPECT_EQ(v.HorzScrollPos(), 0);
    EXPECT_EQ(v.PictureOrigin(), QPoint(75, 40));
}

// The wheel scrolls as the user: a notch is a few bar steps, a finer wheel adds up to notches, Shift
// turns it sideways, and a view with nothing to scroll leaves the wheel to the widget below.
TEST(PGImage, WheelScrollsAsTheUserDoes) {
    TZaehlAnsicht v;
    v.SetScrollBars(true);
    v.resize(200, 100);
    v.PictureAdopt(Bild(1000, 500));
    auto rad = [&](QPoint winkel, Qt::KeyboardModifiers tasten = Qt::NoModifier) {
        QWheelEvent e(QPointF(50, 50), QPointF(50, 50), QPoint(), winkel, Qt::NoButton, tasten,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&v, &e);
        return e.isAccepted();
    };
    const int sx = QApplication::wheelScrollLines() * v.HorzScrollBar()->singleStep();
    const int sy = QApplication::wheelScrollLines() * v.VertScrollBar()->singleStep();
    EXPECT_TRUE(rad({0, -120}));
    EXPECT_EQ(v.VertScrollPos(), sy);
    EXPECT_EQ(v.Vert, 1);
    rad({0, -40});
    rad({0, -40});
    EXPECT_EQ(v.VertScrollPos(), sy);
    rad({0, -40});
    EXPECT_EQ(v.VertScrollPos(), 2 * sy);
    rad({0, 120});
    EXPECT_EQ(v.VertScrollPos(), sy);
    rad({0, -120}, Qt::ShiftModifier);
    EXPECT_EQ(v.HorzScrollPos(), sx);
    EXPECT_EQ(v.VertScrollPos(), sy);
    EXPECT_EQ(v.Horz, 1);
    rad({-120, 0});
    EXPECT_EQ(v.HorzScrollPos(), 2 * sx);

    v.PictureAdopt(Bild(50, 20));
    EXPECT_FALSE(rad({0, -120}));
    v.SetScrollBars(false);
    v.PictureAdopt(Bild(1000, 500));
    EXPECT_FALSE(rad({0, -120}));
}

TEST(PGImage, RubberBandStaysOnThePictureAndMouseMovesArriveInPictureCoordinates) {
    TPGImage v;
    v.resize(300, 200);
    v.PictureAdopt(Bild(100, 50));
    v.SetActionMode(amCreateSelection);
    v.show();
    std::vector<QPoint> bewegungen;
    int ausserhalb = 0, gemacht = 0;
    v.PicBoxOnMouseMove = [&](TPGImage*, TShiftState, int32_t x, int32_t y) { bewegungen.push_back({x, y}); };
    v.OnMouseMove = [&](TPGImage*, TShiftState, int32_t, int32_t) { ++ausserhalb; };
    v.OnSelectionMade = [&](TPGImage*) { ++gemacht; };
    const QPoint o = v.PictureOrigin();
    ASSERT_EQ(o, QPoint(100, 75));
    QTest::mouseMove(&v, o + QPoint(10, 5));
    ASSERT_FALSE(bewegungen.empty());
    EXPECT_EQ(bewegungen.back(), QPoint(10, 5));
    QTest::mouseMove(&v, QPoint(5, 5));
    EXPECT_EQ(ausserhalb, 1);
    // Dragged beyond the picture's bottom-right corner: the band ends at the picture's edge.
    QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, o + QPoint(60, 30));
    QTest::mouseMove(&v, o + QPoint(150, 90));
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, o + QPoint(150, 90));
    EXPECT_EQ(gemacht, 1);
    EXPECT_EQ(v.Selection(), QRect(60, 30, 40, 20));
    EXPECT_TRUE(v.SelectionVisible());
    v.HideSelection();
    EXPECT_FALSE(v.SelectionVisible());
    // Without the action mode there is no band.
    v.SetActionMode(amNone);
    QTest::mousePress(&v, Qt::LeftButton, Qt::NoModifier, o + QPoint(1, 1));
    QTest::mouseRelease(&v, Qt::LeftButton, Qt::NoModifier, o + QPoint(20, 20));
    EXPECT_EQ(gemacht, 1);

    // Twice the size: a screen pixel is half a picture pixel.
    v.SetZoomFactor(2.0);
    v.SetActionMode(amCreateSelection);
    const QPoint z = v.PictureOrigin();
    EXPECT_EQ(z, QPoint(50, 50));
    QTest::mouseMove(&v, z + QPoint(21, 9));
    EXPECT_EQ(bewegungen.back(), QPoint(10, 4));
}
