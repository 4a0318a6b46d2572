/*
 * Holds the GLSL text of the scene, shadow and sky programs, and turns a SceneVariant into the
 * settings that shape the scene program. Normalized() first folds a variant to its meaningful
 * settings. Key() and Defines() both start from that result, so variants with equal keys also
 * yield identical "#define" lines. Those lines drive the #if blocks in both scene stages, which
 * must agree on every varying they share.
 */
#include "engine/render/GlShaders.h"

#include <string>

namespace engine::glsl {

// Attenuation is (1 - d / range) squared, so it reaches zero at `range` and the early `continue`
// leaves no visible edge. A point light with range 10 at distance 5 gives 0.25; a spot gives half
// that on its axis, since 1 + 0.04 * 25 = 2. The -1.5 test separates the -2 marker from real
// cosines, which never go below -1. MAX_LIGHTS must equal MaxLocalLights, or uploads and array
// size disagree.
const char* const LightingGlsl = R"(
const int MAX_LIGHTS = 8;
uniform vec4 uLightPosRange[MAX_LIGHTS];  // position, range
uniform vec4 uLightDirCos[MAX_LIGHTS];    // spot direction, cosine of the half cone (-2: point light)
uniform vec3 uLightColor[MAX_LIGHTS];     // colour times intensity
vec3 LocalLights(vec3 p, vec3 n) {
    vec3 sum = vec3(0.0);
#if LIGHT_COUNT > 0
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 L = uLightPosRange[i].xyz - p;
        float d = length(L);
        float range = uLightPosRange[i].w;
        if (d >= range || d < 1e-5) continue;
        L /= d;
        float atten = 1.0 - d / range;
        atten *= atten;
        float cosOuter = uLightDirCos[i].w;
        if (cosOuter > -1.5) {
            // A soft cone: brightest on its axis, fading all the way to its edge.
            float c = dot(-L, uLightDirCos[i].xyz);
            float t = smoothstep(cosOuter, 1.0, c);
            // ... and dimmer with distance, like a hand lamp's beam spreading out.
            atten *= t / (1.0 + 0.04 * d * d);
        }
        sum += uLightColor[i] * max(dot(n, L), 0.0) * atten;
    }
#endif
    return sum;
}
)";

// The chain uModel, uView, uProj is written the same way for every build; `invariant` guarantees
// equal depths only while the expressions and inputs match. Fog uses the length of the view-space
// position, not its z, so turning the camera does not change the fog on a point.
const char* const MainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProj;
out vec2 vUv;
// The depth pre-pass and the lit pass must put every vertex at exactly the same depth.
invariant gl_Position;
#if !UNLIT
uniform mat4 uShadowMatrix;
out vec3 vNormal;
#if SHADOW
out vec4 vShadowPos;
#endif
#if PER_VERTEX
out vec3 vLocalLight;
#else
out vec3 vWorldPos;
#endif
#endif
#if FOG
out float vDistance;
#endif
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vUv = aUv;
#if !UNLIT
    vec3 normal = normalize(uNormalMatrix * aNormal);
    vNormal = normal;
#if SHADOW
    vShadowPos = uShadowMatrix * wp;
#endif
#if PER_VERTEX
    vLocalLight = LocalLights(wp.xyz, normal);
#else
    vWorldPos = wp.xyz;
#endif
#endif
    vec4 vp = uView * wp;
#if FOG
    vDistance = length(vp.xyz);
#endif
    gl_Position = uProj * vp;
}
)";

// Order matters here: cutout, light, roll-off, then fog, so that full fog gives exactly uFogColor.
// Points outside the shadow map count as lit, and the bias grows from 0.001 facing the sun to
// 0.004 at grazing angles. Ambient totals 1.5 times uAmbient on floors, 1.3 on walls and 1.1 on
// ceilings. The roll-off keeps lit colours under 0.9: 1.0 becomes about 0.82. Linear fog from 10
// to 50 leaves 75% of the surface colour at distance 20.
const char* const MainFragment = R"(
#if DEPTH_ONLY
void main() {}
#else
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTex;
#if CUTOUT
uniform float uAlphaCutoff;
#endif
#if !UNLIT
in vec3 vNormal;
#if SHADOW
in vec4 vShadowPos;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
#endif
#if PER_VERTEX
in vec3 vLocalLight;
#else
in vec3 vWorldPos;
#endif
uniform vec3 uAmbient;
uniform vec3 uSunColor;
uniform vec3 uSunDir;  // the way the light travels
#endif
#if FOG
in float vDistance;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
#endif
out vec4 fragColor;
#if !UNLIT && SHADOW
float Shadow(float ndl) {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - ndl), 0.001);
#if SHADOW == 1
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    // Two filtered taps on one diagonal of the texel, the other diagonal on the neighbouring
    // pixels: each 2x2 block of pixels sees the four taps of a full soft edge for half the
    // lookups a pixel.
    float checker = mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 2.0);
    vec2 o = vec2(0.5, checker < 0.5 ? 0.5 : -0.5) * uShadowTexel;
    return 0.5 * (texture(uShadowMap, vec3(p.xy + o, p.z - bias)) +
                  texture(uShadowMap, vec3(p.xy - o, p.z - bias)));
#endif
}
#endif
void main() {
    vec4 c = uColor * texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
#if CUTOUT
    if (c.a < uAlphaCutoff) discard;
#endif
    vec3 rgb = c.rgb;
#if !UNLIT
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
#if SUN
    float ndl = max(dot(n, -uSunDir), 0.0);
#if SHADOW
    light += uSunColor * ndl * Shadow(ndl);
#else
    light += uSunColor * ndl;
#endif
#endif
    // Sky light from above, bounced light from below: indoors, out of the sun, the
    // walls and floors still read.
    light += uAmbient * (0.3 + 0.2 * n.y);
#if PER_VERTEX
    light += vLocalLight;
#elif LIGHT_COUNT > 0
    light += LocalLights(vWorldPos, n);
#endif
    rgb *= light;
    // Bright light rolls off instead of clipping, so that lights adding up (the sun and
    // a flashlight at a near wall) never burn a flat white disc.
    vec3 over = max(rgb - 0.7, 0.0);
    rgb = min(rgb, vec3(0.7)) + 0.2 * (1.0 - exp(-over * 3.0));
#endif
#if FOG == 1
    float f = (uFogParams.z - vDistance) / max(uFogParams.z - uFogParams.y, 1e-5);
#elif FOG == 2
    float f = exp(-uFogParams.x * vDistance);
#elif FOG == 3
    float d = uFogParams.x * vDistance;
    float f = exp(-d * d);
#endif
#if FOG
    rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
#endif
    fragColor = vec4(rgb, c.a);
}
#endif
)";

// Every name is defined even when its value is 0, because GLSL, unlike C++, does not read an
// undefined name in #if as 0.
std::string SceneVariant::Defines() const {
    const SceneVariant n = Normalized();
    std::string d;
    auto def = [&d](const char* name, int value) {
        d += "#define ";
        d += name;
        d += ' ';
        d += std::to_string(value);
        d += '\n';
    };
    def("CUTOUT", n.cutout ? 1 : 0);
    def("UNLIT", n.unlit ? 1 : 0);
    def("PER_VERTEX", n.perVertex ? 1 : 0);
    def("SUN", n.sun ? 1 : 0);
    def("SHADOW", n.shadow);
    def("FOG", n.fog);
    def("LIGHT_COUNT", n.lights);
    def("DEPTH_ONLY", n.depthOnly ? 1 : 0);
    return d;
}

// Packs the normalized settings into separate bit fields: flags in bits 0 to 3, shadow in 4 and 5,
// fog in 6 and 7, lights in 8 to 11, depthOnly in 12. Sun, soft shadow, linear fog and 3 lights
// give 8 + 32 + 64 + 768 = 872.
int SceneVariant::Key() const {
    const SceneVariant n = Normalized();
    // The fields cannot overlap only because Normalized() has clamped them. Raising MaxLocalLights
    // above 15 would spill into the depthOnly bit.
    return (n.cutout ? 1 : 0) | (n.unlit ? 2 : 0) | (n.perVertex ? 4 : 0) | (n.sun ? 8 : 0) |
           (n.shadow << 4) | (n.fog << 6) | (n.lights << 8) | (n.depthOnly ? 1 << 12 : 0);
}

SceneVariant SceneVariant::Normalized() const {
    SceneVariant n = *this;
    // Clamping comes first, so out-of-range numbers never reach the key or the #if tests.
    n.shadow = n.shadow < 0 ? 0 : n.shadow > 2 ? 2 : n.shadow;
    n.fog = n.fog < 0 ? 0 : n.fog > 3 ? 3 : n.fog;
    n.lights = n.lights < 0 ? 0 : n.lights > MaxLocalLights ? MaxLocalLights : n.lights;
    // Fog and cutout survive, since the fragment stage applies both to unlit surfaces too.
    if (n.unlit) {
        n.perVertex = n.sun = false;
        n.shadow = n.lights = 0;
    }
    // The shadow factor scales sunlight alone, so without a sun it would change nothing.
    if (!n.sun) n.shadow = 0;
    // Replaces everything set above, so all depth-only variants share one build, key 2 + 4096 =
    // 4098. Cutout goes too: this build has no `discard` and writes depth across the holes of a
    // cut-out surface.
    if (n.depthOnly) n = SceneVariant{false, true, false, false, 0, 0, 0, true};
    return n;
}

// uLightModel is light matrix times model matrix, already multiplied, and aPos sits at location 0
// as in MainVertex.
const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPos, 1.0); }
)";
const char* const ShadowFragment = R"(
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle that covers
// the whole screen. Its depth of 1 equals a cleared depth buffer, so the depth test must accept
// equal values.
const char* const SkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";
// Blends by the height of the view ray: all uBottom below dir.y -0.15, all uTop from 0.5 (30
// degrees up), and about 14% uTop at the horizon.
const char* const SkyFragment = R"(
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x * uTan.x + uUp * vNdc.y * uTan.y);
    fragColor = vec4(mix(uBottom.rgb, uTop.rgb, smoothstep(-0.15, 0.5, dir.y)), 1.0);
}
)";

}  // namespace engine::glsl
