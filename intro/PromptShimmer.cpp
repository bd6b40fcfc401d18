/*
 * Compiles the one PromptShimmer instantiation that the header declares extern.
 */
#include "intro/PromptShimmer.h"

namespace morrowg1::intro {

template class PromptShimmer<console::TextScreen>;

}  // namespace morrowg1::intro
