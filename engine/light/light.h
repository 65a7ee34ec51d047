// Light: one fixed-function OpenGL light whose parameters live on the engine
// side. Setters only store; apply() hands everything to OpenGL at once, under
// the modelview matrix current at that moment.
#pragma once

#include "math/color.h"
#include "math/vector3.h"

enum LightType : unsigned char {
    LIGHT_POINT = 1,
    LIGHT_DIRECTIONAL = 2,
    LIGHT_SPOT = 3,
};

class Light {
public:
    // Each construction takes the next OpenGL light for good, even when
    // earlier lights were deleted. With all eight taken it throws -1.
    Light();
    explicit Light(unsigned char type);
    ~Light();
    Light(const Light&) = delete;
    Light& operator=(const Light&) = delete;

    // Only 1 switches the light on; any other value switches it off.
    void enable(unsigned char on);
    void apply() const;

    unsigned getLightId() const { return lightId; }
    unsigned char getType() const { return type; }

    void setPosition(const Vector3& p) { position = p; }
    void setPosition(float x, float y, float z) { position = Vector3(x, y, z); }
    Vector3 getPosition() const { return position; }
    void setDirection(const Vector3& d) { direction = d; }
    void setDirection(float x, float y, float z) { direction = Vector3(x, y, z); }
    Vector3 getDirection() const { return direction; }
    void setAttenuation(const Vector3& a) { attenuation = a; }
    Vector3 getAttenuation() const { return attenuation; }
    void setSpotExponent(float e) { spotExponent = e; }
    float getSpotExponent() const { return spotExponent; }
    void setSpotCutoff(float degrees) { spotCutoff = degrees; }
    float getSpotCutoff() const { return spotCutoff; }

    // The four-float forms keep the stored colour's packed words.
    void setAmbient(const Color& c) { ambient = c; }
    void setAmbient(float r, float g, float b, float a) { setFloats(ambient, r, g, b, a); }
    Color getAmbient() const { return ambient; }
    void setDiffuse(const Color& c) { diffuse = c; }
    void setDiffuse(float r, float g, float b, float a) { setFloats(diffuse, r, g, b, a); }
    Color getDiffuse() const { return diffuse; }
    void setSpecular(const Color& c) { specular = c; }
    void setSpecular(float r, float g, float b, float a) { setFloats(specular, r, g, b, a); }
    Color getSpecular() const { return specular; }

private:
    static void setFloats(Color& c, float r, float g, float b, float a);

    unsigned char type;
    unsigned lightId;
    Vector3 position = Vector3::ZERO;
    Vector3 direction = Vector3::NEG_AXIS_Z;
    float spotExponent = 0.0f;
    float spotCutoff = 80.0f;
    Vector3 attenuation = Vector3(1.0f, 0.0f, 0.0f);
    Color ambient = Color(0.7f, 0.7f, 0.7f, 1.0f);
    Color diffuse = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color specular = Color(1.0f, 1.0f, 1.0f, 1.0f);
};
