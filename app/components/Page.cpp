/*
 * Builds a vertically scrolling page from three nested parts: the scroll area's inner widget, a
 * layout that caps and centres one column, and that column's vertical stack. The stack begins with
 * the header and ends with a stretch, and later content is inserted between them. The inner widget
 * follows the pane's width, so the cap is applied again at each resize.
 */
#include "app/components/Page.h"

#include "app/brand/SystemColors.h"
#include "app/brand/Typography.h"
#include "app/components/TextLabel.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include <memory>

namespace rodad {

namespace {

// Holds one widget at most `maximum` wide, centred in the available width; narrower
// space gives it the full width.
class CentredColumnLayout final : public QLayout {
public:
    CentredColumnLayout(QWidget* parent, int maximum) : QLayout(parent), m_maximum(maximum)
    {
        setContentsMargins(0, 0, 0, 0);
    }
    // The layout owns its item, as QLayout expects; the widget inside belongs to its parent widget
    // and is not deleted here.
    ~CentredColumnLayout() override { delete m_item; }

    // Reached through QLayout::addWidget. There is room for one item, so a second one replaces and
    // deletes the first.
    void addItem(QLayoutItem* item) override
    {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override
    {
        if (index != 0)
            return nullptr;
        // Ownership passes to the caller, and clearing m_item keeps the destructor from deleting
        // the item again.
        return std::exchange(m_item, nullptr);
    }

    QSize sizeHint() const override { return m_item ? m_item->sizeHint() : QSize(); }
    QSize minimumSize() const override { return m_item ? m_item->minimumSize() : QSize(); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return m_item && m_item->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        // Uses the same cap as setGeometry, so the height is measured for the width the column
        // really gets. Measuring wrapped text at the full pane width would give too few lines.
        return m_item ? m_item->heightForWidth(std::min(width, m_maximum)) : 0;
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item)
            return;
        // A pane 1000 wide with a maximum of 880 gives the column 880, starting 60 from the left;
        // a pane 600 wide gives it all 600, with no offset.
        const int width = std::min(rect.width(), m_maximum);
        m_item->setGeometry(QRect(rect.x() + (rect.width() - width) / 2, rect.y(), width, rect.height()));
    }

private:
    int m_maximum;
    QLayoutItem* m_item = nullptr;
};

} // namespace

Page::Page(const QString& title, const QString& subtitle, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The page is a Tab stop (its keys scroll it): assistive tools name it by its title.
    setAccessibleName(title);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto* viewport = new QWidget;
    viewport->setAutoFillBackground(false);
    auto* centring = new CentredColumnLayout(viewport, kMaximumColumnWidth);

    m_column = new QWidget(viewport);
    m_column->setObjectName(QStringLiteral("pageColumn"));
    centring->addWidget(m_column);
    m_stack = new QVBoxLayout(m_column);
    m_stack->setContentsMargins(28, 28, 28, 28);
    m_stack->setSpacing(18);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->setContentsMargins(0, 0, 0, 4);
    m_title = new TextLabel(title, m_column);
    QFont titleFont = systemFont(28, QFont::Bold);
    setTracking(titleFont, -0.6);
    m_title->setFont(titleFont);
    m_subtitle = new TextLabel(subtitle, m_column);
    QPalette secondary = m_subtitle->palette();
    secondary.setColor(QPalette::WindowText, secondaryTextColor(palette()));
    m_subtitle->setPalette(secondary);
    // A hidden widget takes no room in a layout, so an empty subtitle leaves no gap under the
    // title.
    m_subtitle->setVisible(!subtitle.isEmpty());
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    m_stack->addLayout(header);
    // Takes up the spare height, keeping the content at the top of a tall pane. It must stay the
    // last item, because both add methods insert just before it.
    m_stack->addStretch(1);

    // Comes last because QScrollArea needs the widget's layout to be in place when the widget is
    // set.
    setWidget(viewport);
}

void Page::addWidget(QWidget* item)
{
    // The stack starts with the header and the stretch, so the first item goes in at index 1 and
    // the next at index 2, in the order of the calls.
    m_stack->insertWidget(m_stack->count() - 1, item);
}

void Page::addLayout(QLayout* item)
{
    m_stack->insertLayout(m_stack->count() - 1, item);
}

QString Page::title() const
{
    return m_title->text();
}

QString Page::subtitle() const
{
    return m_subtitle->text();
}

} // namespace rodad
