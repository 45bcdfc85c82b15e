/*
 * Types into the shop settings and the report page the way assistive technology does, through the
 * accessibility interface rather than key events, and checks that the text arrives where it is
 * kept. Shop fields end in QSettings, which the report page reads back into its labels; reason and
 * reference end in the report model. The last test goes the other way, from model to field.
 * Settings outlive a test, so the fixture clears them on both sides of each one.
 */
#include "ReportTestSupport.h"

#include "app/components/SegmentedPicker.h"
#include "engine/ModelFakes.h"
#include "platform/Dialogs.h"
#include "report/ReportView.h"
#include "report/archive/ReportArchive.h"
#include "report/settings/SettingsView.h"
#include "support/Accessibility.h"
#include "support/TempTree.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

using namespace rodad;
using namespace rodad::accessibletest;

namespace {

class AccessibleFieldEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before any view is built, so that no view starts from values left in the
        // persistent store.
        resetShopSettings();
        Dialogs::setShared(m_dialogs);
    }
    void TearDown() override { resetShopSettings(); }

    // Opens a fresh QSettings on each call, so it reads what was stored and not what a widget
    // still holds. A key that is absent reads as an empty string.
    static QString stored(const QString& key) { return QSettings().value(key).toString(); }

    std::shared_ptr<ScriptedDialogs> m_dialogs = std::make_shared<ScriptedDialogs>();
    TempTree m_tree;
    // Declared after m_tree because its initialiser asks the tree for a path; members are built in
    // declaration order.
    ReportArchive m_archive{m_tree.path(QStringLiteral("Archivio"))};
};

TEST_F(AccessibleFieldEdits, EveryShopFieldIsStoredAndTheReportPageFollows)
{
    const auto model = readyModel(makeSnapshot(true, QStringLiteral("C02EDIT0001")));
    ASSERT_TRUE(model);
    ReportView page(*model);
    SettingsView settings(m_archive);

    for (const char* key : {"shop.name", "shop.address", "shop.contact", "shop.vat", "shop.operator"}) {
        SCOPED_TRACE(key);
        const QString name = QString::fromLatin1(key);
        QLineEdit* field = settings.field(name);
        ASSERT_NE(field, nullptr);
        expectEveryAccessibleEditStored(field, [&] { return stored(name); });
    }
    {
        SCOPED_TRACE("disclaimer");
        // Emptied first, so the edits start from no text whatever the editor was filled with.
        settings.disclaimerEditor()->clear();
        expectEveryAccessibleEditStored(settings.disclaimerEditor(),
                                        [&] { return stored(QStringLiteral("shop.disclaimer")); });
    }

    // What the page shows comes from the stored settings.
    auto* shopName = page.findChild<QLabel*>(QStringLiteral("shopName"));
    ASSERT_NE(shopName, nullptr);
    // The loop above has already edited shop.name, so the placeholder here depends on those edits
    // leaving the name blank.
    EXPECT_EQ(shopName->text(), QStringLiteral("Non impostato"));
    QAccessible::queryAccessibleInterface(settings.field(QStringLiteral("shop.name")))
        ->setText(QAccessible::Value, QStringLiteral("Bottega Mac"));
    EXPECT_EQ(shopName->text(), QStringLiteral("Bottega Mac"));
}

TEST_F(AccessibleFieldEdits, ReasonAndReferenceReachTheModelAndTheExport)
{
    const auto model = readyModel(makeSnapshot(true, QStringLiteral("C02EDIT0002")));
    ASSERT_TRUE(model);
    ReportView page(*model);
    auto* picker = page.findChild<SegmentedPicker*>(QStringLiteral("overridePicker"));
    auto* reason = page.findChild<QLineEdit*>(QStringLiteral("reasonField"));
    auto* reference = page.findChild<QLineEdit*>(QStringLiteral("referenceField"));
    ASSERT_TRUE(picker && reason && reference);
    picker->setCurrentIndex(2);
    // isHidden rather than isVisible: the page is never shown, so isVisible would be false even
    // for a field the picker has revealed.
    ASSERT_FALSE(reason->isHidden());

    {
        SCOPED_TRACE("override reason");
        expectEveryAccessibleEditStored(reason, [&] { return model->overrideReason(); });
    }
    {
        SCOPED_TRACE("reference");
        expectEveryAccessibleEditStored(reference, [&] { return model->reference(); });
    }

    // A reason given only through the accessible interface is no missing reason.
    QAccessible::queryAccessibleInterface(reason)->editableTextInterface()->insertText(0, QStringLiteral("Schermo nuovo"));
    // No answer is queued for the save panel, so the test ends at the request itself. One request
    // and no error message mean that the export got past its check for a reason.
    page.findChild<QPushButton*>(QStringLiteral("exportButton"))->click();
    EXPECT_EQ(model->errorMessage(), std::nullopt);
    EXPECT_EQ(m_dialogs->saveRequests.size(), 1u);
}

TEST_F(AccessibleFieldEdits, WhatTheModelPutsInAFieldIsNotWrittenBack)
{
    const auto model = readyModel(makeSnapshot(true, QStringLiteral("C02EDIT0003")));
    ASSERT_TRUE(model);
    model->setGradeOverride(Grade::c);
    ReportView page(*model);
    auto* reason = page.findChild<QLineEdit*>(QStringLiteral("reasonField"));
    auto* reference = page.findChild<QLineEdit*>(QStringLiteral("referenceField"));
    ASSERT_TRUE(reason && reference);

    model->setOverrideReason(QStringLiteral("Tastiera sostituita"));
    EXPECT_EQ(reason->text(), QStringLiteral("Tastiera sostituita"));
    // A line edit keeps at most 32,767 characters: storing what it shows would cut the
    // model's own text.
    const QString longReference(40000, QLatin1Char('R'));
    model->setReference(longReference);
    // Of the 40,000 letters set, the field holds 32,767. The model must still have all 40,000,
    // which fails if the field's change signal is taken for an operator's edit.
    EXPECT_EQ(reference->text().size(), reference->maxLength());
    EXPECT_EQ(model->reference(), longReference);
}

} // namespace
