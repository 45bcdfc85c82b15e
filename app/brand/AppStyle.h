/*
 * Declares an application-wide widget style as a proxy over a base style, plus the function that
 * applies the whole look. Qt calls the overrides while it lays out, paints and hit-tests widgets;
 * metrics and rectangles settle the geometry that the drawing methods then fill. All of them are
 * const, so asking for a size or painting cannot change ordinary members of the style.
 */
#pragma once

#include <QProxyStyle>

class QApplication;

namespace rodad {

// Fusion with slim, arrow-less scroll bars, roomier tool buttons and text fields, as on a Mac.
class AppStyle final : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    // Qt uses these rectangles for mouse hit-testing as well as for painting, so a part moved here
    // has to move in drawComplexControl too, or clicks land beside what is drawn.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // Layouts build on this size, so extra room given here has to agree with the rectangles from
    // subElementRect and subControlRect.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    bool drawComboBoxFrame(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
};

// The application's look: this style, the Mac's blue as the accent and the interface font.
void applyAppearance(QApplication& application);

} // namespace rodad
