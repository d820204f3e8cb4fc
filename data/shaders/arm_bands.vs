#version 330 core
// The demo's second arm: blended on the card from the engine's bone rows (three a bone, the
// world transform in them), then shaded in bands by arm_bands.ps.
in vec3 aPosition;
in vec3 aNormal;
in vec2 aTex0;
in vec4 aWeights;
in vec4 aBoneIndices;
in vec4 aColour;
uniform mat4 mViewProj;
uniform vec4 mBonesArray[249];
out vec3 vNormal;
out float vAlong;
out vec4 vColour;

void main()
{
    vec4 rest = vec4(aPosition, 1.0);
    vec3 position = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i)
    {
        int row = int(aBoneIndices[i] + 0.5) * 3;
        vec4 r0 = mBonesArray[row], r1 = mBonesArray[row + 1], r2 = mBonesArray[row + 2];
        position += aWeights[i] * vec3(dot(rest, r0), dot(rest, r1), dot(rest, r2));
        normal += aWeights[i] * vec3(dot(aNormal, r0.xyz), dot(aNormal, r1.xyz), dot(aNormal, r2.xyz));
    }
    gl_Position = mViewProj * vec4(position, 1.0);
    vNormal = normal;
    vAlong = aTex0.x;   // 0 at the base, 1 at the tip
    vColour = aColour;
}
