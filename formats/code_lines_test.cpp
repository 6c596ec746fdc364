#include "code_lines.h"
#include <gtest/gtest.h>
