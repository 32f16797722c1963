/*
 * Builds buttons that each raise one kind of error or report when pressed; building the list
 * raises none.
 */
#include "tools/debug/crashlytics_debug_category.h"

#include "platform/crash_reports.h"
#include "shared/services/crash_reporting.h"

namespace Kestrel {
namespace {

// The exception is built and handed over without being thrown, so the button's handler returns
// normally.
void ReportNonFatal() {
  CrashlyticsLogExceptionCmd::Execute(std::runtime_error("[JQ][NOT A BUG] -> Testing Non Fatal Exception"));
}

}  // namespace

// Entries that capture this use the page's own fields, so the page must outlive the list.
std::vector<DebugItem> CrashlyticsDebugCategory::GetCategoryItems() {
  return {
      DebugItem::Action("Trigger Exception", [] { throw std::runtime_error("[JQ][NOT A BUG] -> Testing Exception"); }),
      DebugItem::Action("Trigger Non Fatal Exception", &ReportNonFatal),
      DebugItem::Action("Trigger Crash",
                        [] { Platform::CrashReports::ForceCrash("[JQ][NOT A BUG] -> Testing Crash"); }),
      DebugItem::Action("Trigger NRE", [this] { debugGo->SetActive(true); }),
      DebugItem::Action("Trigger Non Fatal Exception", &ReportNonFatal),
      DebugItem::Action("Set Metadata",
                        [this] { SetCrashMetadataCmd::Execute("DebugMetaClicked", ToText(++debugMataClicked)); }),
  };
}

}  // namespace Kestrel
