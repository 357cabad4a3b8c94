/*
 * Defines the result list's header rows, their column padding typed into the literals.
 */
#include "stakes/ResultHeaders.hpp"

namespace kelvane {

const char* const COORDINATE_HEADER = "桩号        X坐标         Y坐标       方位角    说明      ";
const char* const SETTING_OUT_HEADER = "桩号        水平角      平距      设站点    定向点    ";

}  // namespace kelvane
