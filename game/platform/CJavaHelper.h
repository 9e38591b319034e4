// The call helper: calls a static method of one host class by name, with the fixed signature of each operation.
// A method that is not there is skipped: the call yields false, 0.0 or empty text.
#pragma once

#include <string>

#include "game/platform/CSingleton.h"

class CJavaHelper {
 public:
  // The host class every call of this helper goes to; empty until the platform facade sets it.
  const std::string& getClassPath() const { return classPath; }
  void setClassPath(const std::string& path) { classPath = path; }

  void callStaticVoidVoidFunction(const std::string& name);                     // ()V
  bool callStaticBoolVoidFunction(const std::string& name);                     // ()Z
  std::string callStaticStringVoidFunction(const std::string& name);            // ()Ljava/lang/String;
  float callStaticFloatVoidFunction(const std::string& name);                   // ()F
  void callStaticVoidBoolFunction(const std::string& name, bool value);         // (Z)V
  // (I)V. A missing method also shows the message box "function not exist!" titled with its name.
  void callStaticVoidIntFunction(const std::string& name, int value);
  void callStaticVoidStringFunction(const std::string& name, const std::string& text);  // (Ljava/lang/String;)V
  // (Ljava/lang/String;I)V. A missing method also shows the message box, as above.
  void callStaticVoidString_IntFunction(const std::string& name, const std::string& text, int value);
  void callStaticVoidString3Function(const std::string& name, const std::string& a, const std::string& b,
                                     const std::string& c);
  std::string callStaticString_StringFunction(const std::string& name, const std::string& text);

 private:
  void skipped(const std::string& name, const char* signature) const;

  std::string classPath;
};
