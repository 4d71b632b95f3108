#include "planning/frmMov_MasterPlan03.h"

frmMov_MasterPlan03::frmMov_MasterPlan03()
{
    setWindowTitle(QStringLiteral("Auto Surtido de Ordenes"));
}
