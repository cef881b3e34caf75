// FourLanes: four toScreen computations side by side with the processor's vector operations,
// for the batch projection (view_transform.cpp) and the redraw's depth layers (depth_cue.cpp).
#pragma once

#include <cstdint>

#include "plot/view_transform.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plot {

#if defined(__SSE2__)
// Four toScreen computations side by side: every lane runs the single-precision operations
// of toScreen in its order, and rounds as nearestPixel does (maxps gives its second operand
// for a NaN, so a NaN goes to the lower end there too).
struct FourLanes {
  explicit FourLanes(const Projection& p)
      : r11(_mm_set1_ps(p.r11)), r12(_mm_set1_ps(p.r12)), r13(_mm_set1_ps(p.r13)), r14(_mm_set1_ps(p.r14)),
        r21(_mm_set1_ps(p.r21)), r22(_mm_set1_ps(p.r22)), r23(_mm_set1_ps(p.r23)), r24(_mm_set1_ps(p.r24)),
        centreX(_mm_set1_ps(p.centreX)), centreY(_mm_set1_ps(p.centreY)), aspect(_mm_set1_ps(p.aspectFactor)) {}

  static __m128i nearest(__m128 value) {
    value = _mm_max_ps(value, _mm_set1_ps(-32768.0f));
    value = _mm_min_ps(value, _mm_set1_ps(32767.0f));
    return _mm_cvtps_epi32(value);
  }

  // (sx, sy) of four points, as eight 16-bit numbers: sx in the low half, sy in the high.
  __m128i project(__m128 x, __m128 y, __m128 z) const {
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 u = _mm_setzero_ps();
    u = _mm_add_ps(u, _mm_mul_ps(r11, x));
    u = _mm_add_ps(u, _mm_mul_ps(r12, y));
    u = _mm_add_ps(u, _mm_mul_ps(r13, z));
    u = _mm_add_ps(u, _mm_mul_ps(r14, one));
    __m128 v = _mm_setzero_ps();
    v = _mm_add_ps(v, _mm_mul_ps(r21, x));
    v = _mm_add_ps(v, _mm_mul_ps(r22, y));
    v = _mm_add_ps(v, _mm_mul_ps(r23, z));
    v = _mm_add_ps(v, _mm_mul_ps(r24, one));
    return _mm_packs_epi32(nearest(_mm_sub_ps(centreX, u)), nearest(_mm_add_ps(centreY, _mm_mul_ps(aspect, v))));
  }

  static void store(__m128i both, std::int16_t* sx, std::int16_t* sy) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(sx), both);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(sy), _mm_srli_si128(both, 8));
  }

  __m128 r11, r12, r13, r14, r21, r22, r23, r24, centreX, centreY, aspect;
};
#endif

}  // namespace plot
