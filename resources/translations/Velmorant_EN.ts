<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
  <context>
    <name>CSerialportInterface</name>
    <message>
      <source>警告</source>
      <translation>Warning</translation>
    </message>
    <message>
      <source>串口打开失败</source>
      <translation>Failed to open the serial port</translation>
    </message>
    <message>
      <source>获取串口配置失败</source>
      <translation>Failed to read the serial port configuration</translation>
    </message>
  </context>
  <context>
    <name>GameDisplayPage</name>
    <message>
      <source>被动</source>
      <translation>Passive</translation>
    </message>
    <message>
      <source>主动</source>
      <translation>Active</translation>
    </message>
    <message>
      <source>助力</source>
      <translation>Assisted</translation>
    </message>
    <message>
      <source>等速</source>
      <translation>Isokinetic</translation>
    </message>
    <message>
      <source>上肢带下肢</source>
      <translation>Upper drives lower</translation>
    </message>
    <message>
      <source>下肢带上肢</source>
      <translation>Lower drives upper</translation>
    </message>
    <message>
      <source>主被动</source>
      <translation>Active-passive</translation>
    </message>
    <message>
      <source>FES</source>
      <translation>FES</translation>
    </message>
  </context>
  <context>
    <name>StartUp</name>
    <message>
      <source>warning</source>
      <translation>warning</translation>
    </message>
    <message>
      <source>totalqss Open failed</source>
      <translation>totalqss Open failed</translation>
    </message>
    <message>
      <source>Warning</source>
      <translation>Warning</translation>
    </message>
    <message>
      <source>不可重复开启进程</source>
      <translation>The program is already running</translation>
    </message>
    <message>
      <source>程序无法启动：单实例保护创建失败。</source>
      <translation>The program cannot start: the single-instance guard could not be created.</translation>
    </message>
  </context>
</TS>