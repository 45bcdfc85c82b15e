#include "report/ReportFonts.h"

#include "app/brand/Typography.h"

namespace rodad {

// The report prints in the interface's typeface; one loader serves both.
void ensureReportFonts()
{
    loadApplicationFonts();
}

QString reportFontFamily()
{
    return interfaceFamily();
}

QString reportMonospacedFamily()
{
    return monospaceFamily();
}

} // namespace rodad
