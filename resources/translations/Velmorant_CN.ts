<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
  <context>
    <name>CSerialportInterface</name>
    <message>
      <source>警告</source>
      <translation>警告</translation>
    </message>
    <message>
      <source>串口打开失败</source>
      <translation>串口打开失败</translation>
    </message>
    <message>
      <source>获取串口配置失败</source>
      <translation>获取串口配置失败</translation>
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
      <translation>不可重复开启进程</translation>
    </message>
    <message>
      <source>程序无法启动：单实例保护创建失败。</source>
      <translation>程序无法启动：单实例保护创建失败。</translation>
    </message>
  </context>
</TS>