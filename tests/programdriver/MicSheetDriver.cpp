// Loaded into the program with LD_PRELOAD by a test: drives the real window as an operator
// would (open the functional tests, start the microphone test, record four seconds) and writes "READY" to standard output once the verdict is on screen, leaving
// the program running for the test to end it. Writes "STEP <n>" as it goes, so a test
// that runs out of time says where it stopped.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QWidget* visibleWidget(const std::function<bool(QWidget*)>& wanted)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->isVisible() && wanted(widget))
            return widget;
    }
    return nullptr;
}

bool clickEnabled(const QString& name, QWidget* within = nullptr)
{
    const QList<QAbstractButton*> buttons =
        within ? within->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
    QAbstractButton* button = nullptr;
    if (within) {
        for (QAbstractButton* candidate : buttons) {
            if (candidate->isVisible() && (candidate->accessibleName() == name || candidate->text() == name))
                button = candidate;
        }
    } else {
        button = qobject_cast<QAbstractButton*>(visibleWidget([&name](QWidget* widget) {
            auto* candidate = qobject_cast<QAbstractButton*>(widget);
            return candidate && (candidate->accessibleName() == name || candidate->text() == name);
        }));
    }
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

bool selectSection(const QString& title)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* list = qobject_cast<QAbstractItemView*>(widget);
        if (!list || !list->isVisible() || !list->model())
            continue;
        QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data(Qt::AccessibleTextRole).toString() == title || index.data().toString() == title) {
                list->setCurrentIndex(index);
                return true;
            }
        }
    }
    return false;
}

bool startMicrophoneTest()
{
    QWidget* card = visibleWidget(
        [](QWidget* widget) { return widget->accessibleName().startsWith(QStringLiteral("Microfono, ")); });
    return card && clickEnabled(QStringLiteral("Avvia test\u2026"), card);
}

bool verdictShown()
{
    return visibleWidget([](QWidget* widget) {
               auto* label = qobject_cast<QLabel*>(widget);
               return label
                      && (label->text() == QStringLiteral("Segnale ricevuto correttamente.")
                          || label->text().startsWith(QStringLiteral("Segnale molto debole")));
           })
           != nullptr;
}

void say(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

class Driver final : public QObject {
public:
    Driver()
    {
        connect(&m_tick, &QTimer::timeout, this, [this] { step(); });
        m_tick.start(200);
    }

private:
    void step()
    {
        bool done = false;
        switch (m_step) {
        case 0: done = selectSection(QStringLiteral("Test funzionali")); break;
        case 1:
            // The analysis starts with the window; should it not have, the operator starts it.
            clickEnabled(QStringLiteral("Analizza questo Mac"));
            done = startMicrophoneTest();
            break;
        case 2: done = clickEnabled(QStringLiteral("Registra 4 secondi")); break;
        case 3: done = verdictShown(); break;
        default: break;
        }
        if (!done)
            return;
        ++m_step;
        char line[32];
        std::snprintf(line, sizeof line, "STEP %d\n", m_step);
        say(line);
        if (m_step == 4) {
            m_tick.stop();
            say("READY\n");
        }
    }

    QTimer m_tick;
    int m_step = 0;
};

void installDriver()
{
    if (std::getenv("RODAD_DRIVE_MIC_SHEET"))
        new Driver;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installDriver)
