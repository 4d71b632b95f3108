#pragma once
#include "platform/Form.h"

// Supply status of a master plan's orders and generation of their deliveries. Its tag holds the plan number.
class frmMov_MasterPlan03 : public Form {
    Q_OBJECT
public:
    frmMov_MasterPlan03();
};
