// Each operation looks its method up in the host registry at every call, so a host may register late.
#include "game/platform/CJavaHelper.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "game/platform/HostRegistry.h"

namespace {

// Calls host methods by name on the class held in classPath, with one member function per
// signature. Each asks the registry for the method and, when it is not found, logs the miss
// through skipped() and returns a neutral value if it has one to return. The class path is read at
// every call, so setClassPath redirects all later calls of the same helper.
HostRegistry& host() { return HostRegistry::shared(); }

using Text = const std::string&;

}  // namespace

// The signature is a JNI descriptor used only as log text; the real types are in the template
// argument of call, so the two must be kept in step by hand. For example, "(Z)V" stands for
// void(bool).
void CJavaHelper::skipped(const std::string& name, const char* signature) const {
  eng::log("host method %s.%s %s not found; call skipped", classPath.c_str(), name.c_str(), signature);
}

void CJavaHelper::callStaticVoidVoidFunction(const std::string& name) {
  if (!host().call<void()>(classPath, name)) skipped(name, "()V");
}

bool CJavaHelper::callStaticBoolVoidFunction(const std::string& name) {
  auto result = host().call<bool()>(classPath, name);
  // The result is empty only when the method is missing, so a host that answers false is not
  // logged as a miss.
  if (!result) skipped(name, "()Z");
  return result.value_or(false);
}

std::string CJavaHelper::callStaticStringVoidFunction(const std::string& name) {
  auto result = host().call<std::string()>(classPath, name);
  if (!result) skipped(name, "()Ljava/lang/String;");
  return result.value_or(std::string());
}

float CJavaHelper::callStaticFloatVoidFunction(const std::string& name) {
  auto result = host().call<float()>(classPath, name);
  if (!result) skipped(name, "()F");
  return result.value_or(0.0f);
}

void CJavaHelper::callStaticVoidBoolFunction(const std::string& name, bool value) {
  if (!host().call<void(bool)>(classPath, name, value)) skipped(name, "(Z)V");
}

void CJavaHelper::callStaticVoidIntFunction(const std::string& name, int value) {
  // The early return leaves both the log line and the message box to the missing-method case.
  if (host().call<void(int)>(classPath, name, value)) return;
  skipped(name, "(I)V");
  eng::messageBox("function not exist!", name);
}

void CJavaHelper::callStaticVoidStringFunction(const std::string& name, const std::string& text) {
  if (!host().call<void(Text)>(classPath, name, text)) skipped(name, "(Ljava/lang/String;)V");
}

void CJavaHelper::callStaticVoidString_IntFunction(const std::string& name, const std::string& text, int value) {
  if (host().call<void(Text, int)>(classPath, name, text, value)) return;
  skipped(name, "(Ljava/lang/String;I)V");
  eng::messageBox("function not exist!", name);
}

void CJavaHelper::callStaticVoidString3Function(const std::string& name, const std::string& a,
                                                const std::string& b, const std::string& c) {
  if (!host().call<void(Text, Text, Text)>(classPath, name, a, b, c)) {
    skipped(name, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
  }
}

std::string CJavaHelper::callStaticString_StringFunction(const std::string& name, const std::string& text) {
  auto result = host().call<std::string(Text)>(classPath, name, text);
  if (!result) skipped(name, "(Ljava/lang/String;)Ljava/lang/String;");
  return result.value_or(std::string());
}
