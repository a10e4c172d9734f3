/*
 * Builds the encounter classifier group box: a label, a list of the classifiers' descriptions, the
 * run button and two check boxes. The list's height is the sum of its items' wrapped text heights
 * measured from its font, so it shows every item at a fixed width without scrolling.
 * RunClassifierCaption builds the run button's caption for a named classifier.
 */
#include "classifier_widgets.h"

#include "gui/shell/controls.h"

#include "core/encounters/encounter_controls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zebo::gui {

namespace {

constexpr int kListWidth = 440;

// The descriptions are long: each item wraps to the list's width and is as high as its lines.
QListWidget* NewClassifierList(QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("EncounterClassifierList"));
    list->setWordWrap(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both scroll bars are off, so the fixed height below must hold every item.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setFixedWidth(kListWidth);
    const QFontMetrics fm(list->font());
    // The text width leaves the frame on both sides and 12 pixels more, e.g. a 1-pixel frame gives
    // 440 - 2 - 12 = 426.
    const int textWidth = kListWidth - 2 * list->frameWidth() - 12;
    int height = 2 * list->frameWidth();
    for (const std::string& text : EncounterClassifierItems()) {
        auto* item = new QListWidgetItem(QString::fromStdString(text), list);
        const QRect r =
            fm.boundingRect(QRect(0, 0, textWidth, 10'000), Qt::TextWordWrap, item->text());
        // Each item gets 6 pixels beyond its text, and the same is added to the list's height, so
        // the total matches the items.
        item->setSizeHint(QSize(textWidth, r.height() + 6));
        height += r.height() + 6;
    }
    list->setFixedHeight(height + 2);
    return list;
}

} // namespace

QString RunClassifierCaption(const std::string& classifier) {
    // The fixed prefix is followed by the classifier's name as given.
    return QStringLiteral("2.       Run:      ") + QString::fromStdString(classifier);
}

QWidget* NewEncounterClassifierControls(QWidget* parent) {
    auto* box = new QGroupBox(QObject::tr("Encounter classifier"), parent);
    box->setObjectName(QStringLiteral("EncounterClassifierControls"));
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(6, 2, 6, 4);
    v->setSpacing(3);
    v->addWidget(new QLabel(QStringLiteral("Select an encounter classifier:"), box));
    v->addWidget(NewClassifierList(box));
    QPushButton* run = NewButton(box, "RunEncounterClassifierBtn",
                                 QString::fromLatin1(kRunClassifierFirstCaption));
    run->setToolTip(QObject::tr("Classifies the encounters of ZB3 files (each with its ZB1 file)"));
    v->addWidget(run);
    v->addWidget(NewCheckBox(box, "ShowClassifierGraphs", QStringLiteral("show frequency graphs")));
    QCheckBox* scoring = NewCheckBox(box, "EncShowScoring", QStringLiteral("EncShowScoring"));
    scoring->setToolTip(QObject::tr(
        "Collects one line of features per encounter, put on the clipboard at the end"));
    v->addWidget(scoring);
    return box;
}

} // namespace zebo::gui
