#include "engine/render/GlShaders.h"

namespace engine::glsl {

const char* const LightingGlsl = R"(
const int MAX_LIGHTS = 8;
uniform int uLightCount;
uniform vec4 uLightPosRange[MAX_LIGHTS];  // position, range
uniform vec4 uLightDirCos[MAX_LIGHTS];    // spot direction, cosine of the half cone (-2: point light)
uniform vec3 uLightColor[MAX_LIGHTS];     // colour times intensity
vec3 LocalLights(vec3 p, vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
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
    return sum;
}
)";

const char* const MainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat4 uShadowMatrix;
uniform bool uPerVertex;
uniform bool uUnlit;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowPos;
out vec3 vLocalLight;
out float vDistance;
void main() {
    vec4 wp = uModel * vec4(aPos, 1.0);
    vWorldPos = wp.xyz;
    vNormal = normalize(transpose(inverse(mat3(uModel))) * aNormal);
    vUv = aUv;
    vShadowPos = uShadowMatrix * wp;
    vec4 vp = uView * wp;
    vDistance = length(vp.xyz);
    vLocalLight = (uPerVertex && !uUnlit) ? LocalLights(vWorldPos, vNormal) : vec3(0.0);
    gl_Position = uProj * vp;
}
)";

const char* const MainFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;
in vec3 vLocalLight;
in float vDistance;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uAlphaCutoff;
uniform bool uUnlit;
uniform bool uPerVertex;
uniform vec3 uAmbient;
uniform bool uHasSun;
uniform vec3 uSunColor;
uniform vec3 uSunDir;  // the way the light travels
uniform bool uShadowOn;
uniform bool uSoft;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform int uFogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
out vec4 fragColor;
float Shadow(float ndl) {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - ndl), 0.001);
    if (!uSoft) return texture(uShadowMap, vec3(p.xy, p.z - bias));
    float s = 0.0;
    for (int x = -1; x <= 1; x += 2)
        for (int y = -1; y <= 1; y += 2)
            s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 0.5 * uShadowTexel, p.z - bias));
    return s * 0.25;
}
void main() {
    vec4 c = uColor * texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
    if (c.a < uAlphaCutoff) discard;
    vec3 rgb = c.rgb;
    if (!uUnlit) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        if (uHasSun) {
            float ndl = max(dot(n, -uSunDir), 0.0);
            light += uSunColor * ndl * (uShadowOn ? Shadow(ndl) : 1.0);
        }
        // Sky light from above, bounced light from below: indoors, out of the sun, the
        // walls and floors still read.
        light += uAmbient * (0.3 + 0.2 * n.y);
        light += uPerVertex ? vLocalLight : LocalLights(vWorldPos, n);
        rgb *= light;
        // Bright light rolls off instead of clipping, so that lights adding up (the sun and
        // a flashlight at a near wall) never burn a flat white disc.
        vec3 over = max(rgb - 0.7, 0.0);
        rgb = min(rgb, vec3(0.7)) + 0.2 * (1.0 - exp(-over * 3.0));
    }
    if (uFogMode != 0) {
        float f = 1.0;
        if (uFogMode == 1) f = (uFogParams.z - vDistance) / max(uFogParams.z - uFogParams.y, 1e-5);
        else if (uFogMode == 2) f = exp(-uFogParams.x * vDistance);
        else { float d = uFogParams.x * vDistance; f = exp(-d * d); }
        rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(rgb, c.a);
}
)";

const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPos, 1.0); }
)";
const char* const ShadowFragment = R"(
void main() {}
)";

const char* const SkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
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
