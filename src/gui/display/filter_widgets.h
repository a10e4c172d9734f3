#pragma once

#include "core/filters/filter_set.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace zebo::gui {

// The controls of the filter set. Each is named after its entry in TFilterEdit / TFilterBox,
// so that TFilterBinder finds and wires it wherever a page puts it.

// An edit box with its initial text.
QLineEdit* NewFilterEdit(QWidget* parent, TFilterEdit e);
// A check box with its caption and initial tick.
QCheckBox* NewFilterBox(QWidget* parent, TFilterBox b);
// One of the boxes that mirror `IgnoreFilters` ("IgnoreFiltersFiles", "IgnoreFiltersAnalysis").
QCheckBox* NewIgnoreFiltersMirror(QWidget* parent, const char* name);
QString FilterBoxCaption(TFilterBox b);

// The Files page's filters: the click and train filter boxes, the noise, mark and WUTS boxes,
// the minute click limit and the descriptions of the filters in force.
QWidget* NewFilesPageFilters(QWidget* parent);
// The development page's filters: envelope, bandwidth, weak filter and band numbers.
QWidget* NewDevelopmentFilters(QWidget* parent);

} // namespace zebo::gui
