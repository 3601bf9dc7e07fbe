#pragma once

#include "masterdata/RecordDialog.h"
