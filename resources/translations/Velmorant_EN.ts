<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>AdvancedDialog</name>
    <message>
        <source>高级设置</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>预热治疗阶段</source>
        <translation>Warm-up Phase</translation>
    </message>
    <message>
        <source>预热期</source>
        <translation>Warm-up</translation>
    </message>
    <message>
        <source>持续时间</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>加速持续时间</source>
        <translation>Acceleration duration</translation>
    </message>
    <message>
        <source>转速补偿</source>
        <translation>Speed compensation</translation>
    </message>
    <message>
        <source>r/min</source>
        <translation>r/min</translation>
    </message>
    <message>
        <source>启用电刺激</source>
        <translation>Enable FES</translation>
    </message>
    <message>
        <source>预热期最大电量</source>
        <translation>Max. warm-up intensity</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>过渡期</source>
        <translation>Transition</translation>
    </message>
    <message>
        <source>电刺激上升幅度</source>
        <translation>FES ramp-up</translation>
    </message>
    <message>
        <source>积极治疗阶段</source>
        <translation>Active Phase</translation>
    </message>
    <message>
        <source>积极治疗期</source>
        <translation>Active therapy</translation>
    </message>
    <message>
        <source>(向前)持续时间</source>
        <translation>(Forward) duration</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>(向前)控制速度</source>
        <translation>(Forward) control speed</translation>
    </message>
    <message>
        <source>(向后)持续时间</source>
        <translation>(Backward) duration</translation>
    </message>
    <message>
        <source>(向后)转速补偿</source>
        <translation>(Backward) speed compensation</translation>
    </message>
    <message>
        <source>(向后)阻力扭矩补偿</source>
        <translation>(Backward) torque compensation</translation>
    </message>
    <message>
        <source>N·m</source>
        <translation>N·m</translation>
    </message>
    <message>
        <source>疲劳侦测</source>
        <translation>Fatigue detection</translation>
    </message>
    <message>
        <source>时间阈值</source>
        <translation>Time threshold</translation>
    </message>
    <message>
        <source>转速阈值</source>
        <translation>Speed threshold</translation>
    </message>
    <message>
        <source>消极治疗阶段</source>
        <translation>Passive Phase</translation>
    </message>
    <message>
        <source>跳过此阶段</source>
        <translation>Skip this phase</translation>
    </message>
    <message>
        <source>消极治疗期</source>
        <translation>Passive therapy</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>ArmOrLeg</name>
    <message>
        <source>训练部位</source>
        <translation>Training part</translation>
    </message>
    <message>
        <source>水平上肢</source>
        <translation>Horizontal upper limb</translation>
    </message>
    <message>
        <source>垂直上肢</source>
        <translation>Vertical upper limb</translation>
    </message>
    <message>
        <source>下肢</source>
        <translation>Lower limb</translation>
    </message>
    <message>
        <source>上下肢</source>
        <translation>Upper and lower limbs</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>被动训练</source>
        <translation>Passive training</translation>
    </message>
    <message>
        <source>被动模式</source>
        <translation>Passive mode</translation>
    </message>
    <message>
        <source>主动训练</source>
        <translation>Active training</translation>
    </message>
    <message>
        <source>主动模式</source>
        <translation>Active mode</translation>
    </message>
    <message>
        <source>助力训练</source>
        <translation>Assisted training</translation>
    </message>
    <message>
        <source>助力模式</source>
        <translation>Assisted mode</translation>
    </message>
    <message>
        <source>等速训练</source>
        <translation>Isokinetic training</translation>
    </message>
    <message>
        <source>等速模式</source>
        <translation>Isokinetic mode</translation>
    </message>
    <message>
        <source>主被动训练</source>
        <translation>Active-passive training</translation>
    </message>
    <message>
        <source>主被动模式</source>
        <translation>Active-passive mode</translation>
    </message>
    <message>
        <source>游戏</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>更多设置</source>
        <translation>More settings</translation>
    </message>
    <message>
        <source>导入处方</source>
        <translation>Import prescription</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>一键上机</source>
        <translation>One-click boarding</translation>
    </message>
    <message>
        <source>下一步</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>上肢</source>
        <translation>Upper limb</translation>
    </message>
    <message>
        <source>训练速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>单人自行车赛</source>
        <translation>Solo Bicycle Race</translation>
    </message>
    <message>
        <source>多人自行车赛</source>
        <translation>Group Bicycle Race</translation>
    </message>
    <message>
        <source>多人科幻竞速</source>
        <translation>Sci-Fi Space Race</translation>
    </message>
    <message>
        <source>捕鱼</source>
        <translation>Catch the Fish</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>还没有选择患者。
这次训练将记在“未分配”下，以后可以在用户管理页移到患者名下。</source>
        <translation>No patient has been chosen.
This training will be kept as &quot;Unassigned&quot;; it can be moved to the patient later on the patient page.</translation>
    </message>
    <message>
        <source>选择患者</source>
        <translation>Choose patient</translation>
    </message>
    <message>
        <source>继续训练</source>
        <translation>Train unassigned</translation>
    </message>
</context>
<context>
    <name>BLEItem</name>
    <message>
        <source>电刺激盒</source>
        <translation>FES box</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>电刺激盒%1</source>
        <translation>FES box %1</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
</context>
<context>
    <name>CMainWindow</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>游戏未能启动，请检查游戏的安装后重试。</source>
        <translation>The game did not start. Check the game installation and try again.</translation>
    </message>
    <message>
        <source>速度已超99r/min，训练器已停止。请查看患者和训练器。</source>
        <translation>The speed was above 99 r/min: the trainer was stopped. Please check the patient and the trainer.</translation>
    </message>
</context>
<context>
    <name>ChannelDialog</name>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>通道A1</source>
        <translation>Channel A1</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>脉宽</source>
        <translation>Pulse width</translation>
    </message>
    <message>
        <source>最小电流</source>
        <translation>Min. current</translation>
    </message>
    <message>
        <source>最大电流</source>
        <translation>Max. current</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>肌肉位置</source>
        <translation>Muscle</translation>
    </message>
    <message>
        <source>左侧</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右侧</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>肱二头肌</source>
        <translation>Biceps brachii</translation>
    </message>
    <message>
        <source>肱三头肌</source>
        <translation>Triceps brachii</translation>
    </message>
    <message>
        <source>前三角肌</source>
        <translation>Anterior deltoid</translation>
    </message>
    <message>
        <source>后三角肌</source>
        <translation>Posterior deltoid</translation>
    </message>
    <message>
        <source>屈腕肌</source>
        <translation>Wrist flexors</translation>
    </message>
    <message>
        <source>伸腕肌</source>
        <translation>Wrist extensors</translation>
    </message>
    <message>
        <source>肩胛肌</source>
        <translation>Scapular</translation>
    </message>
    <message>
        <source>冈上肌</source>
        <translation>Supraspinatus</translation>
    </message>
    <message>
        <source>腘绳肌</source>
        <translation>Hamstrings</translation>
    </message>
    <message>
        <source>臀大肌</source>
        <translation>Gluteus max.</translation>
    </message>
    <message>
        <source>胫前肌</source>
        <translation>Tibialis anterior</translation>
    </message>
    <message>
        <source>腓肠肌</source>
        <translation>Gastrocnemius</translation>
    </message>
    <message>
        <source>腹肌</source>
        <translation>Abdominals</translation>
    </message>
    <message>
        <source>竖脊肌</source>
        <translation>Erector spinae</translation>
    </message>
    <message>
        <source>股四头肌</source>
        <translation>Quadriceps</translation>
    </message>
    <message>
        <source>未选择肌肉！</source>
        <translation>No muscle selected!</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>请选择肌肉</source>
        <translation>Choose a muscle</translation>
    </message>
</context>
<context>
    <name>ChannelDialogBase</name>
    <message>
        <source>通道A%1</source>
        <translation>Channel A%1</translation>
    </message>
    <message>
        <source>通道B%1</source>
        <translation>Channel B%1</translation>
    </message>
    <message>
        <source>通道C%1</source>
        <translation>Channel C%1</translation>
    </message>
    <message>
        <source>通道D%1</source>
        <translation>Channel D%1</translation>
    </message>
</context>
<context>
    <name>ChannelOnlyDialog</name>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>通道A1</source>
        <translation>Channel A1</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>脉宽</source>
        <translation>Pulse width</translation>
    </message>
    <message>
        <source>最小电流</source>
        <translation>Min. current</translation>
    </message>
    <message>
        <source>最大电流</source>
        <translation>Max. current</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>DatabaseCopy</name>
    <message>
        <source>找不到数据库文件 %1</source>
        <translation>The database file %1 was not found</translation>
    </message>
    <message>
        <source>患者：复制 %1 位，服务器上已有 %2 位</source>
        <translation>Patients: %1 copied, %2 already on the server</translation>
    </message>
    <message>
        <source>训练记录：复制 %1 条；训练报告：复制 %2 份；训练参数：复制 %3 组</source>
        <translation>Training records: %1 copied; training reports: %2 copied; training parameters: %3 copied</translation>
    </message>
    <message>
        <source>服务器上已有、未重复复制的记录和报告：%1</source>
        <translation>Records and reports already on the server, not copied again: %1</translation>
    </message>
    <message>
        <source>患者编号 %1 在服务器上已被占用，改为 %2</source>
        <translation>Patient number %1 is taken on the server; changed to %2</translation>
    </message>
</context>
<context>
    <name>DatabaseLinkBanner</name>
    <message>
        <source>与数据库服务器的连接已中断，正在重新连接。训练可以照常进行，报告会暂存在本机。</source>
        <translation>The link to the database server is lost; reconnecting. Trainings can go on as usual; reports are kept on this PC.</translation>
    </message>
</context>
<context>
    <name>DatabaseStartCheck</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>患者数据库无法打开，患者资料和训练报告既不能读取也不能保存。
请联系维护人员检查数据库文件 DependFile/DBFile/Velmo.db。</source>
        <translation>The patient database cannot be opened: patients and training reports can be neither read nor saved.
Ask the service engineer to check the database file DependFile/DBFile/Velmo.db.</translation>
    </message>
    <message>
        <source>患者数据库已损坏，无法读取。训练仍可进行，但报告无法保存。
请联系维护人员用备份恢复数据库文件 DependFile/DBFile/Velmo.db。</source>
        <translation>The patient database is damaged and cannot be read. Trainings can still be run, but their reports cannot be saved.
Ask the service engineer to restore the database file DependFile/DBFile/Velmo.db from a backup.</translation>
    </message>
    <message>
        <source>患者数据库正被其他程序占用。
请关闭该程序，然后点击“确定”。</source>
        <translation>Another program is using the patient database.
Close that program, then press &quot;OK&quot;.</translation>
    </message>
    <message>
        <source>未找到患者数据库，已新建一个空数据库。
如果本机原有患者资料，请联系维护人员恢复数据库文件 DependFile/DBFile/Velmo.db。</source>
        <translation>The patient database was not found; an empty database has been created.
If this PC held patient records, ask the service engineer to restore the database file DependFile/DBFile/Velmo.db.</translation>
    </message>
    <message>
        <source>无法连接数据库服务器 %1（%2）。
控制台会自动重试。训练可以照常进行，训练报告会暂存在本机，连接恢复后自动保存。</source>
        <translation>Cannot connect to the database server %1 (%2).
The console keeps retrying. Trainings can go on as usual; their reports are kept on this PC and saved once the link is back.</translation>
    </message>
    <message>
        <source>数据库服务器 %1 拒绝了控制台的请求（%2）。
请联系维护人员检查服务器上的数据库和用户权限。</source>
        <translation>The database server %1 refuses the console (%2).
Ask the service engineer to check the database and the user&apos;s rights on the server.</translation>
    </message>
</context>
<context>
    <name>DbCopyCommand</name>
    <message>
        <source>用法：velmorant-dbcopy [SQLite数据库文件]（在安装目录中运行；默认 %1）
把数据库文件中的患者、训练记录、训练报告和训练参数复制到 config.xml 中配置的数据库服务器。</source>
        <translation>Usage: velmorant-dbcopy [SQLite database file] (run in the installation directory; default %1)
Copies the patients, training records, training reports and training parameters of the database file into the database server named in config.xml.</translation>
    </message>
    <message>
        <source>config.xml 中未配置数据库服务器（dataBase 元素的 IP 和 name），未复制任何数据。</source>
        <translation>config.xml names no database server (IP and name of the dataBase element); nothing was copied.</translation>
    </message>
    <message>
        <source>无法连接数据库服务器 %1（%2）</source>
        <translation>Cannot connect to the database server %1 (%2)</translation>
    </message>
    <message>
        <source>复制失败，服务器上的数据未改变：%1</source>
        <translation>The copy failed; the data on the server is unchanged: %1</translation>
    </message>
    <message>
        <source>已把 %1 复制到 %2</source>
        <translation>%1 was copied into %2</translation>
    </message>
</context>
<context>
    <name>DeleteReportDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确认是否删除报告</source>
        <translation>Delete this report?</translation>
    </message>
    <message>
        <source>删除后无法恢复</source>
        <translation>Deleted records cannot be restored.</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>DeleteUserDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确认是否删除用户</source>
        <translation>Delete this user?</translation>
    </message>
    <message>
        <source>删除后无法恢复</source>
        <translation>Deleted records cannot be restored.</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>DeviceLinkBanner</name>
    <message>
        <source>获取串口配置失败：请检查配置文件中训练器的串口设置。</source>
        <translation>Failed to read the serial port configuration: check the trainer&apos;s serial port in the configuration file.</translation>
    </message>
    <message>
        <source>串口打开失败：请检查训练器的串口线和电源，连接恢复后自动重连。</source>
        <translation>Failed to open the serial port: check the trainer&apos;s serial cable and power. The console reconnects by itself.</translation>
    </message>
    <message>
        <source>与训练器的连接中断：请检查串口线和训练器电源，连接恢复后自动重连。</source>
        <translation>The link to the trainer is lost: check the serial cable and the trainer&apos;s power. The console reconnects by itself.</translation>
    </message>
    <message>
        <source>FES串口打开失败：请检查电刺激集线器的连接，连接恢复后自动重连。</source>
        <translation>Failed to open the FES serial port: check the stimulation hub&apos;s cable. The console reconnects by itself.</translation>
    </message>
    <message>
        <source>与电刺激集线器的连接中断：电刺激已停止，连接恢复后自动重连。</source>
        <translation>The link to the stimulation hub is lost: stimulation has stopped. The console reconnects by itself.</translation>
    </message>
</context>
<context>
    <name>EmergencyStopDialog</name>
    <message>
        <source>急停</source>
        <translation>Emergency stop</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>ExportFileDialog</name>
    <message>
        <source>保存文件</source>
        <translation>Save File</translation>
    </message>
    <message>
        <source>上一级</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>文件名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>本机</source>
        <translation>This console</translation>
    </message>
    <message>
        <source>U盘：%1</source>
        <translation>USB: %1</translation>
    </message>
    <message>
        <source>%1
已存在，是否替换？</source>
        <translation>%1
already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>FesBoxTipsDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>电刺激盒未启用</source>
        <translation>FES box not enabled</translation>
    </message>
    <message>
        <source>在“设置-系统设置”中启用电刺激盒</source>
        <translation>Enable the FES box under &quot;Settings - System settings&quot;</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>FesControlDialog</name>
    <message>
        <source>电刺激控制</source>
        <translation>FES control</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>扫描</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>FES串口打开失败</source>
        <translation>Failed to open the FES serial port</translation>
    </message>
    <message>
        <source>FES无可用串口</source>
        <translation>No serial port available for FES</translation>
    </message>
    <message>
        <source>串口打开失败</source>
        <translation>Failed to open the serial port</translation>
    </message>
</context>
<context>
    <name>FesParamBtn</name>
    <message>
        <source>治疗时间</source>
        <translation>Treatment Time</translation>
    </message>
</context>
<context>
    <name>FesSetting</name>
    <message>
        <source>A刺激盒</source>
        <translation>Box A</translation>
    </message>
    <message>
        <source>B刺激盒</source>
        <translation>Box B</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>治疗时间</source>
        <translation>Treatment Time</translation>
    </message>
    <message>
        <source>全局频率</source>
        <translation>Global Frequency</translation>
    </message>
    <message>
        <source>上升时间</source>
        <translation>Rise Time</translation>
    </message>
    <message>
        <source>下降时间</source>
        <translation>Fall Time</translation>
    </message>
    <message>
        <source>打开时间</source>
        <translation>Open Time</translation>
    </message>
    <message>
        <source>关闭时间</source>
        <translation>Close Time</translation>
    </message>
    <message>
        <source>全局脉宽</source>
        <translation>Global pulse duration</translation>
    </message>
    <message>
        <source>剩余时间</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>结束</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>没有已连接的电刺激盒。请打开电刺激盒，等它连接后再开始。</source>
        <translation>No FES box is connected. Switch a box on and wait until it is connected, then start.</translation>
    </message>
    <message>
        <source>没有可用的通道。请点按已连接电刺激盒的通道，设置电流并打开开关。</source>
        <translation>No channel is ready. Tap a channel of a connected box, set its current and switch it on.</translation>
    </message>
    <message>
        <source>治疗时间至少为1分钟。</source>
        <translation>The treatment time must be at least 1 minute.</translation>
    </message>
    <message>
        <source>没有设置好的通道。请点按已连接电刺激盒的通道，选择肌肉、设置电流并打开开关。</source>
        <translation>No channel is set up. Tap a channel of a connected box, choose its muscle, set its current and switch it on.</translation>
    </message>
    <message>
        <source>电刺激仍在进行。离开本页前是否停止电刺激？</source>
        <translation>Stimulation is still running. Stop it before leaving this page?</translation>
    </message>
    <message>
        <source>停止电刺激</source>
        <translation>Stop FES</translation>
    </message>
    <message>
        <source>继续电刺激</source>
        <translation>Keep stimulating</translation>
    </message>
</context>
<context>
    <name>FesStatusChip</name>
    <message>
        <source>停止电刺激</source>
        <translation>Stop FES</translation>
    </message>
    <message>
        <source>电刺激中 · 剩余 %1 min</source>
        <translation>Stimulating · %1 min left</translation>
    </message>
    <message>
        <source>电刺激盒</source>
        <translation>FES boxes</translation>
    </message>
</context>
<context>
    <name>FesTipsDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请检查极片脱落</source>
        <translation>Please check whether an electrode has come off</translation>
    </message>
    <message>
        <source>请贴好继续</source>
        <translation>Attach it firmly and continue</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>FesTotalParamDialog</name>
    <message>
        <source>参数设置</source>
        <translation>Parameter settings</translation>
    </message>
    <message>
        <source>治疗时间</source>
        <translation>Treatment Time</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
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
        <source>主被动</source>
        <translation>Active-passive</translation>
    </message>
    <message>
        <source>FES</source>
        <translation>FES</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>上肢训练</source>
        <translation>Upper limb training</translation>
    </message>
    <message>
        <source>模式切换中</source>
        <translation>Switching mode</translation>
    </message>
    <message>
        <source>当前模式</source>
        <translation>Current mode</translation>
    </message>
    <message>
        <source>上肢</source>
        <translation>Upper limb</translation>
    </message>
    <message>
        <source>剩余时间</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>实时速度</source>
        <translation>Live speed</translation>
    </message>
    <message>
        <source>r/min</source>
        <translation>r/min</translation>
    </message>
    <message>
        <source>实时功率</source>
        <translation>Live power</translation>
    </message>
    <message>
        <source>w</source>
        <translation>W</translation>
    </message>
    <message>
        <source>下肢</source>
        <translation>Lower limb</translation>
    </message>
    <message>
        <source>心率</source>
        <translation>Heart rate</translation>
    </message>
    <message>
        <source>次/分</source>
        <translation>bpm</translation>
    </message>
    <message>
        <source>曲柄角度</source>
        <translation>Crank angle</translation>
    </message>
    <message>
        <source>通道A1:</source>
        <translation>Channel A1:</translation>
    </message>
    <message>
        <source>通道A2:</source>
        <translation>Channel A2:</translation>
    </message>
    <message>
        <source>通道B1:</source>
        <translation>Channel B1:</translation>
    </message>
    <message>
        <source>通道B2:</source>
        <translation>Channel B2:</translation>
    </message>
    <message>
        <source>通道C1:</source>
        <translation>Channel C1:</translation>
    </message>
    <message>
        <source>通道C2:</source>
        <translation>Channel C2:</translation>
    </message>
    <message>
        <source>通道D1:</source>
        <translation>Channel D1:</translation>
    </message>
    <message>
        <source>通道D2:</source>
        <translation>Channel D2:</translation>
    </message>
    <message>
        <source>转向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>正向</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>阻力</source>
        <translation>Resistance</translation>
    </message>
    <message>
        <source>档</source>
        <translation>level</translation>
    </message>
    <message>
        <source>运动距离</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>左平衡:</source>
        <translation>L balance:</translation>
    </message>
    <message>
        <source>右平衡:</source>
        <translation>R balance:</translation>
    </message>
    <message>
        <source>逆向</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>下肢训练</source>
        <translation>Lower limb training</translation>
    </message>
    <message>
        <source>上下肢训练</source>
        <translation>Upper and lower limb training</translation>
    </message>
    <message>
        <source>设定速度已超30r/min，确认使用该速度训练吗？</source>
        <translation>The set speed is above 30 r/min. Train at this speed?</translation>
    </message>
    <message>
        <source>训练器没有响应</source>
        <translation>The trainer does not respond</translation>
    </message>
    <message>
        <source>未收到训练器的实时数据，显示的数值不是当前值。请检查训练器与电脑之间的连接线和训练器的电源。如训练器仍在转动，请按训练器上的急停按钮。按停止按钮可结束本次训练。</source>
        <translation>No data is arriving from the trainer: the values shown are not current. Check the cable between the trainer and the computer, and the trainer&apos;s power. If the trainer is still moving, press its emergency stop button. The stop button ends this training.</translation>
    </message>
    <message>
        <source>训练进度</source>
        <translation>Session progress</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>上肢：</source>
        <translation>Upper limb:</translation>
    </message>
    <message>
        <source>下肢：</source>
        <translation>Lower limb:</translation>
    </message>
</context>
<context>
    <name>GameEndRule</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>游戏已自行结束。如需继续，请重新开始训练。</source>
        <translation>The game has ended by itself. To go on, start a new training.</translation>
    </message>
    <message>
        <source>游戏意外退出。训练仍在继续，但没有游戏画面；请按停止按钮结束训练。</source>
        <translation>The game has ended unexpectedly. The training goes on without the game; end it with the stop button.</translation>
    </message>
    <message>
        <source>游戏意外退出。如需继续，请重新开始训练。</source>
        <translation>The game has ended unexpectedly. To go on, start a new training.</translation>
    </message>
    <message>
        <source>游戏已自行结束，训练已随之停止。如需继续，请重新开始训练。</source>
        <translation>The game has ended by itself, so the training was stopped. To go on, start a new training.</translation>
    </message>
</context>
<context>
    <name>HorizontalToVerticalDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>逆向</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>请将上肢训练部分由水平</source>
        <translation>Please rotate the upper limb training part</translation>
    </message>
    <message>
        <source>旋转至垂直进行训练</source>
        <translation>from horizontal to vertical for training</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>LoginWidget</name>
    <message>
        <source>Velmorant上下肢主被动康复训练系统</source>
        <translation>Velmorant Upper and Lower Limb Rehabilitation Trainer</translation>
    </message>
    <message>
        <source>登录</source>
        <translation>Log In</translation>
    </message>
    <message>
        <source>请输入用户名</source>
        <translation>Please enter the user name</translation>
    </message>
    <message>
        <source>用户名输入错误</source>
        <translation>Incorrect user name</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>密码输入错误</source>
        <translation>Incorrect password</translation>
    </message>
    <message>
        <source>记住密码</source>
        <translation>Remember password</translation>
    </message>
    <message>
        <source>忘记密码</source>
        <translation>Forgot password</translation>
    </message>
    <message>
        <source>请联系管理员获取初始密码</source>
        <translation>Please contact the administrator for the initial password</translation>
    </message>
</context>
<context>
    <name>MachineStartDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>是否开始一键上机</source>
        <translation>Start one-click boarding?</translation>
    </message>
    <message>
        <source>结束上机</source>
        <translation>End boarding</translation>
    </message>
    <message>
        <source>上肢开始</source>
        <translation>Upper limbs</translation>
    </message>
    <message>
        <source>下肢开始</source>
        <translation>Lower limbs</translation>
    </message>
</context>
<context>
    <name>MaiBoXueyangDialog</name>
    <message>
        <source>脉搏血氧</source>
        <translation>Pulse oximetry</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>连接</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>MoveTrainingsDialog</name>
    <message>
        <source>移到患者</source>
        <translation>Move to patient</translation>
    </message>
    <message>
        <source>把勾选的训练移到哪位患者名下？</source>
        <translation>Which patient do the ticked trainings belong to?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>MuscleButton</name>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>脉宽</source>
        <translation>Pulse width</translation>
    </message>
    <message>
        <source>电流</source>
        <translation>Current</translation>
    </message>
</context>
<context>
    <name>NoticeDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>OnScreenKeyboard</name>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>收起键盘</source>
        <translation>Hide keys</translation>
    </message>
</context>
<context>
    <name>ParamTipsDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>PendingReports</name>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
</context>
<context>
    <name>PopImpedance</name>
    <message>
        <source>阻抗</source>
        <translation>Impedance</translation>
    </message>
    <message>
        <source>请保存安静，正在进行阻抗检测</source>
        <translation>Please keep still: the impedance is being measured</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PrescriptionDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>未查询到您上一次训练处方！</source>
        <translation>No previous training prescription was found!</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>训练进度</source>
        <translation>Training progress</translation>
    </message>
    <message>
        <source>最近10次</source>
        <translation>Last 10</translation>
    </message>
    <message>
        <source>最近30次</source>
        <translation>Last 30</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>日期范围</source>
        <translation>Date range</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>导出表格</source>
        <translation>Export table</translation>
    </message>
    <message>
        <source>暂无训练记录</source>
        <translation>No trainings recorded yet</translation>
    </message>
    <message>
        <source>训练时间</source>
        <translation>Training time</translation>
    </message>
    <message>
        <source>时间(min)</source>
        <translation>Time (min)</translation>
    </message>
    <message>
        <source>训练距离</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>距离(m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>速度(r/min)</source>
        <translation>Speed (r/min)</translation>
    </message>
    <message>
        <source>平均速度</source>
        <translation>Average speed</translation>
    </message>
    <message>
        <source>最大速度</source>
        <translation>Maximum speed</translation>
    </message>
    <message>
        <source>主动时间占比</source>
        <translation>Active share of time</translation>
    </message>
    <message>
        <source>占比(%)</source>
        <translation>Share (%)</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>次数</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>左右平衡</source>
        <translation>Left/right balance</translation>
    </message>
    <message>
        <source>平衡(%)</source>
        <translation>Balance (%)</translation>
    </message>
    <message>
        <source>左平衡</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右平衡</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>训练日期</source>
        <translation>Training date</translation>
    </message>
    <message>
        <source>共 %1 次训练</source>
        <translation>%1 trainings</translation>
    </message>
    <message>
        <source>表格文件写入失败</source>
        <translation>The table could not be written to this folder</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>表格导出成功</source>
        <translation>The table has been exported</translation>
    </message>
    <message>
        <source>所选日期内没有训练记录</source>
        <translation>No trainings on the chosen days</translation>
    </message>
</context>
<context>
    <name>ProtectGameStart</name>
    <message>
        <source>加载中...</source>
        <translation>Loading...</translation>
    </message>
</context>
<context>
    <name>QuestionDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QuitBySpeedDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>速度已超99r/min,设备将在5s内停止</source>
        <translation>Speed above 99 r/min, the device will stop within 5 s</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>QuitGameDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>游戏正在运行中，确认退出吗?</source>
        <translation>The game is running. Really quit?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>ReportFigures</name>
    <message>
        <source>岁</source>
        <translation> years</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>治疗师停止</source>
        <translation>Stopped by the therapist</translation>
    </message>
    <message>
        <source>训练时间到</source>
        <translation>Training time completed</translation>
    </message>
    <message>
        <source>第三次痉挛后停止</source>
        <translation>Stopped after the third spasm</translation>
    </message>
    <message>
        <source>游戏结束</source>
        <translation>Game ended</translation>
    </message>
    <message>
        <source>超速停止</source>
        <translation>Stopped for over-speed</translation>
    </message>
    <message>
        <source>急停结束</source>
        <translation>Ended by emergency stop</translation>
    </message>
    <message>
        <source>左平衡</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右平衡</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>主动时间</source>
        <translation>Active time</translation>
    </message>
    <message>
        <source>被动时间</source>
        <translation>Passive time</translation>
    </message>
    <message>
        <source>主动距离</source>
        <translation>Active distance</translation>
    </message>
    <message>
        <source>被动距离</source>
        <translation>Passive distance</translation>
    </message>
</context>
<context>
    <name>ReportPage</name>
    <message>
        <source>患者信息</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>训练信息</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>设定参数</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>训练结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>康复训练报告</source>
        <translation>Rehabilitation Training Report</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>平衡度</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>主被动时间占比</source>
        <translation>Active / passive time</translation>
    </message>
    <message>
        <source>主被动距离占比</source>
        <translation>Active / passive distance</translation>
    </message>
    <message>
        <source>治疗师签名：</source>
        <translation>Therapist&apos;s signature: </translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>打印日期：%1</source>
        <translation>Printed: %1</translation>
    </message>
    <message>
        <source>患者编号</source>
        <translation>Patient number</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>年龄</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>电话</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>训练时长(min:s)</source>
        <translation>Training time (min:s)</translation>
    </message>
    <message>
        <source>操作员</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>训练部位</source>
        <translation>Trained part</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>结束方式</source>
        <translation>Ended by</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>设定速度(r/min)</source>
        <translation>Set speed (r/min)</translation>
    </message>
    <message>
        <source>设定阻力(档)</source>
        <translation>Set resistance (level)</translation>
    </message>
    <message>
        <source>转向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>正向</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>逆向</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>痉挛保护</source>
        <translation>Spasm protection</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>痉挛等级</source>
        <translation>Spasm level</translation>
    </message>
    <message>
        <source>训练距离(m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>平均速度(r/min)</source>
        <translation>Avg. speed (r/min)</translation>
    </message>
    <message>
        <source>最大速度(r/min)</source>
        <translation>Max. speed (r/min)</translation>
    </message>
    <message>
        <source>主动时间(min:s)</source>
        <translation>Active time (min:s)</translation>
    </message>
    <message>
        <source>被动时间(min:s)</source>
        <translation>Passive time (min:s)</translation>
    </message>
    <message>
        <source>最大阻力(档)</source>
        <translation>Max. resistance (level)</translation>
    </message>
    <message>
        <source>平均阻力(档)</source>
        <translation>Avg. resistance (level)</translation>
    </message>
</context>
<context>
    <name>RunPageReadouts</name>
    <message>
        <source>模式切换中</source>
        <translation>Switching mode</translation>
    </message>
</context>
<context>
    <name>SelectUserDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确认选择当前用户?</source>
        <translation>Select this user as the current user?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
</context>
<context>
    <name>SettingWidget</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>密码管理</source>
        <translation>Passwords</translation>
    </message>
    <message>
        <source>产品介绍</source>
        <translation>Product information</translation>
    </message>
    <message>
        <source>语 言 设 置</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>软 件 版 本</source>
        <translation>Software versions</translation>
    </message>
    <message>
        <source>上位机软件版本号 V1.0.0.1</source>
        <translation>Console software version V1.0.0.1</translation>
    </message>
    <message>
        <source>下位机软件版本号 V1.0.0.1</source>
        <translation>Controller software version V1.0.0.1</translation>
    </message>
    <message>
        <source>重 置 密 码</source>
        <translation>Reset password</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>输 出 扭 矩</source>
        <translation>Output torque</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>升 降 调 节</source>
        <translation>Height adjustment</translation>
    </message>
    <message>
        <source>上升</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下降</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>电 刺 激 盒</source>
        <translation>FES boxes</translation>
    </message>
    <message>
        <source>配置</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>脉 搏 血 氧</source>
        <translation>Pulse oximeter</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>原 密 码：</source>
        <translation>Old password:</translation>
    </message>
    <message>
        <source>请输入原密码</source>
        <translation>Enter the old password</translation>
    </message>
    <message>
        <source>新 密 码：</source>
        <translation>New password:</translation>
    </message>
    <message>
        <source>请输入新密码</source>
        <translation>Enter the new password</translation>
    </message>
    <message>
        <source>确认密码：</source>
        <translation>Confirm:</translation>
    </message>
    <message>
        <source>请确认新密码</source>
        <translation>Enter the new password again</translation>
    </message>
    <message>
        <source>原密码输入错误</source>
        <translation>Incorrect old password</translation>
    </message>
    <message>
        <source>两次输入的密码不同</source>
        <translation>The two passwords differ</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>密码重置失败：无法写入密码文件。</source>
        <translation>The password could not be reset: the password file cannot be written.</translation>
    </message>
    <message>
        <source>密码重置成功</source>
        <translation>The password has been reset</translation>
    </message>
    <message>
        <source>密码更新失败：无法写入密码文件。</source>
        <translation>The password could not be changed: the password file cannot be written.</translation>
    </message>
    <message>
        <source>密码更新成功</source>
        <translation>The password has been changed</translation>
    </message>
    <message>
        <source>已启用</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
</context>
<context>
    <name>ShutdeonDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>是否关机?</source>
        <translation>Shut down the computer?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>SoundDialog</name>
    <message>
        <source>提示：音量调节</source>
        <translation>Volume adjustment</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>SpasmTipsDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>请注意发生1次痉挛!</source>
        <translation>Attention: 1 spasm occurred!</translation>
    </message>
    <message>
        <source>请注意发生2次痉挛!</source>
        <translation>Attention: 2 spasms occurred!</translation>
    </message>
    <message>
        <source>请注意发生3次痉挛,训练将停止!</source>
        <translation>Attention: 3 spasms occurred, the training will stop!</translation>
    </message>
</context>
<context>
    <name>Ssvep</name>
    <message>
        <source>上肢训练</source>
        <translation>Upper Limbs Training</translation>
    </message>
    <message>
        <source>下肢训练</source>
        <translation>Lower Limbs Training</translation>
    </message>
    <message>
        <source>上下肢训练</source>
        <translation>Upper and Lower Limb</translation>
    </message>
    <message>
        <source>训练中</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>开始训练</source>
        <translation>Start training</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>请集中注意力！</source>
        <translation>Please concentrate!</translation>
    </message>
    <message>
        <source>阻抗</source>
        <translation>Impedance</translation>
    </message>
    <message>
        <source>未连接脑电连接程序，请检查脑电设备和连接程序</source>
        <translation>EEG link program not connected: check the EEG device and the link program</translation>
    </message>
    <message>
        <source>急停按钮已按下，训练已停止</source>
        <translation>Emergency stop pressed: the training has stopped</translation>
    </message>
    <message>
        <source>训练器连接中断，训练已停止</source>
        <translation>The link to the trainer is lost: the training has stopped</translation>
    </message>
    <message>
        <source>速度过快，训练已停止</source>
        <translation>Speed too high: the training has stopped</translation>
    </message>
    <message>
        <source>训练已停止</source>
        <translation>The training has stopped</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>模拟识别目标</source>
        <translation>Simulate a target</translation>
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
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>控制台启动时训练器仍在运动，已向训练器发送停止指令。请查看患者和训练器。</source>
        <translation>The trainer was still moving when the console started: it was sent a stop. Please check the patient and the trainer.</translation>
    </message>
</context>
<context>
    <name>TitleWidget</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>功能选择</source>
        <translation>Function selection</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Patients</translation>
    </message>
    <message>
        <source>软件设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>参数设置</source>
        <translation>Parameter settings</translation>
    </message>
    <message>
        <source>FES参数</source>
        <translation>FES parameters</translation>
    </message>
    <message>
        <source>踏车参数</source>
        <translation>Cycling parameters</translation>
    </message>
    <message>
        <source>脑控康复</source>
        <translation>Brain-controlled rehabilitation</translation>
    </message>
    <message>
        <source>视觉脑机康复训练</source>
        <translation>Visual BCI training</translation>
    </message>
</context>
<context>
    <name>TorqueDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>输出扭矩应在医师指导下更改</source>
        <translation>Change the output torque only under a physician&apos;s guidance</translation>
    </message>
    <message>
        <source>更改扭矩可能造成风险</source>
        <translation>Changing the torque may be risky</translation>
    </message>
    <message>
        <source> 密 码：</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter the password</translation>
    </message>
    <message>
        <source>密码输入错误</source>
        <translation>Incorrect password</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TrainManager</name>
    <message>
        <source>功能选择</source>
        <translation>Function selection</translation>
    </message>
    <message>
        <source>用户管理</source>
        <translation>Patients</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>确定退出系统吗？</source>
        <translation>Quit the console?</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TrainRecord</name>
    <message>
        <source>训练记录</source>
        <translation>Training records</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>训练日期</source>
        <translation>Training date</translation>
    </message>
    <message>
        <source>训练时长(min)</source>
        <translation>Duration (min)</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>训练部位</source>
        <translation>Training part</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>跳转到</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>页</source>
        <translation>page</translation>
    </message>
    <message>
        <source>GO</source>
        <translation>GO</translation>
    </message>
    <message>
        <source>训练进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>移到患者</source>
        <translation>Assign</translation>
    </message>
    <message>
        <source>未分配</source>
        <translation>Unassigned</translation>
    </message>
    <message>
        <source>急停</source>
        <translation>emergency stop</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>请先勾选要移到患者名下的训练。</source>
        <translation>Tick the trainings to move to a patient first.</translation>
    </message>
    <message>
        <source>训练未能移动（%1）。</source>
        <translation>The trainings could not be moved (%1).</translation>
    </message>
    <message>
        <source>已将 %1 次训练移到 %2 名下。</source>
        <translation>%1 training(s) moved to %2.</translation>
    </message>
</context>
<context>
    <name>TrainReport</name>
    <message>
        <source>报告日期:</source>
        <translation>Report date:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>年龄：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>训练部位：</source>
        <translation>Trained part:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>训练时间(min:s)</source>
        <translation>Training time (min:s)</translation>
    </message>
    <message>
        <source>训练距离(m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>平均速度(r/min)</source>
        <translation>Avg. speed (r/min)</translation>
    </message>
    <message>
        <source>最大速度(r/min)</source>
        <translation>Max. speed (r/min)</translation>
    </message>
    <message>
        <source>最大阻力(档)</source>
        <translation>Max. resistance (level)</translation>
    </message>
    <message>
        <source>平均阻力(档)</source>
        <translation>Avg. resistance (level)</translation>
    </message>
    <message>
        <source>平衡度</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>左平衡</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右平衡</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>主被动时间占比</source>
        <translation>Active / passive time</translation>
    </message>
    <message>
        <source>主动时间</source>
        <translation>Active time</translation>
    </message>
    <message>
        <source>被动时间</source>
        <translation>Passive time</translation>
    </message>
    <message>
        <source>主被动距离占比</source>
        <translation>Active / passive distance</translation>
    </message>
    <message>
        <source>主动距离</source>
        <translation>Active distance</translation>
    </message>
    <message>
        <source>被动距离</source>
        <translation>Passive distance</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>结束方式：</source>
        <translation>Ended by:</translation>
    </message>
</context>
<context>
    <name>TrainReportBase</name>
    <message>
        <source>保存文件</source>
        <translation>Save file</translation>
    </message>
    <message>
        <source>报告</source>
        <translation> Report</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>报告保存成功</source>
        <translation>The report has been saved</translation>
    </message>
    <message>
        <source>导出文件</source>
        <translation>Export file</translation>
    </message>
    <message>
        <source>文件打开失败</source>
        <translation>The file cannot be opened</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>报告导出成功</source>
        <translation>The report has been exported</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>训练报告未能保存（%1）。
报告仍然保留在屏幕上：请先点击“导出”保存一份PDF，再请维护人员检查数据库，然后再次点击“保存”。</source>
        <translation>The training report could not be saved (%1).
The report stays on the screen: press &quot;Export&quot; to keep a PDF copy first, have the service engineer check the database, then press &quot;Save&quot; again.</translation>
    </message>
    <message>
        <source>与数据库服务器的连接已中断。
报告已暂存在本机，连接恢复后会自动保存到服务器。</source>
        <translation>The link to the database server is lost.
The report is kept on this PC and will be saved to the server once the link is back.</translation>
    </message>
    <message>
        <source>这次训练还没有保存。不保存就关闭吗？</source>
        <translation>This training is not saved yet. Close without saving?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>返回报告</source>
        <translation>Back to report</translation>
    </message>
</context>
<context>
    <name>TrainReportThreeTwo</name>
    <message>
        <source>报告日期:</source>
        <translation>Report date:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>年龄：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>训练部位：</source>
        <translation>Trained part:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>训练时间(min:s)</source>
        <translation>Training time (min:s)</translation>
    </message>
    <message>
        <source>训练距离(m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>平均速度(r/min)</source>
        <translation>Avg. speed (r/min)</translation>
    </message>
    <message>
        <source>最大速度(r/min)</source>
        <translation>Max. speed (r/min)</translation>
    </message>
    <message>
        <source>最大阻力(档)</source>
        <translation>Max. resistance (level)</translation>
    </message>
    <message>
        <source>平均阻力(档)</source>
        <translation>Avg. resistance (level)</translation>
    </message>
    <message>
        <source>主被动时间占比</source>
        <translation>Active / passive time</translation>
    </message>
    <message>
        <source>主动时间</source>
        <translation>Active time</translation>
    </message>
    <message>
        <source>被动时间</source>
        <translation>Passive time</translation>
    </message>
    <message>
        <source>主被动距离占比</source>
        <translation>Active / passive distance</translation>
    </message>
    <message>
        <source>主动距离</source>
        <translation>Active distance</translation>
    </message>
    <message>
        <source>被动距离</source>
        <translation>Passive distance</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>结束方式：</source>
        <translation>Ended by:</translation>
    </message>
</context>
<context>
    <name>TrainReportTwoThree</name>
    <message>
        <source>报告日期:</source>
        <translation>Report date:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>年龄：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>训练部位：</source>
        <translation>Trained part:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>训练时间(min:s)</source>
        <translation>Training time (min:s)</translation>
    </message>
    <message>
        <source>训练距离(m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>平均速度(r/min)</source>
        <translation>Avg. speed (r/min)</translation>
    </message>
    <message>
        <source>最大速度(r/min)</source>
        <translation>Max. speed (r/min)</translation>
    </message>
    <message>
        <source>平衡度</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>左平衡</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右平衡</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>主被动时间占比</source>
        <translation>Active / passive time</translation>
    </message>
    <message>
        <source>主动时间</source>
        <translation>Active time</translation>
    </message>
    <message>
        <source>被动时间</source>
        <translation>Passive time</translation>
    </message>
    <message>
        <source>主被动距离占比</source>
        <translation>Active / passive distance</translation>
    </message>
    <message>
        <source>主动距离</source>
        <translation>Active distance</translation>
    </message>
    <message>
        <source>被动距离</source>
        <translation>Passive distance</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>结束方式：</source>
        <translation>Ended by:</translation>
    </message>
</context>
<context>
    <name>TrainReportTwoTwo</name>
    <message>
        <source>报告日期:</source>
        <translation>Report date:</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>年龄：</source>
        <translation>Age:</translation>
    </message>
    <message>
        <source>训练部位：</source>
        <translation>Trained part:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>训练时间(min:s)</source>
        <translation>Training time (min:s)</translation>
    </message>
    <message>
        <source>训练距离(m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>平均速度(r/min)</source>
        <translation>Avg. speed (r/min)</translation>
    </message>
    <message>
        <source>最大速度(r/min)</source>
        <translation>Max. speed (r/min)</translation>
    </message>
    <message>
        <source>主被动时间占比</source>
        <translation>Active / passive time</translation>
    </message>
    <message>
        <source>主动时间</source>
        <translation>Active time</translation>
    </message>
    <message>
        <source>被动时间</source>
        <translation>Passive time</translation>
    </message>
    <message>
        <source>主被动距离占比</source>
        <translation>Active / passive distance</translation>
    </message>
    <message>
        <source>主动距离</source>
        <translation>Active distance</translation>
    </message>
    <message>
        <source>被动距离</source>
        <translation>Passive distance</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>结束方式：</source>
        <translation>Ended by:</translation>
    </message>
</context>
<context>
    <name>TrainingCsv</name>
    <message>
        <source>患者编号</source>
        <translation>Patient number</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>训练日期</source>
        <translation>Training date</translation>
    </message>
    <message>
        <source>开始时间</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>训练时间(s)</source>
        <translation>Training time (s)</translation>
    </message>
    <message>
        <source>训练模式</source>
        <translation>Training mode</translation>
    </message>
    <message>
        <source>训练部位</source>
        <translation>Training part</translation>
    </message>
    <message>
        <source>得分</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>主动时间(s)</source>
        <translation>Active time (s)</translation>
    </message>
    <message>
        <source>被动时间(s)</source>
        <translation>Passive time (s)</translation>
    </message>
    <message>
        <source>痉挛次数</source>
        <translation>Spasms</translation>
    </message>
    <message>
        <source>左平衡(%)</source>
        <translation>Left balance (%)</translation>
    </message>
    <message>
        <source>右平衡(%)</source>
        <translation>Right balance (%)</translation>
    </message>
    <message>
        <source>上肢距离(m)</source>
        <translation>Upper limb distance (m)</translation>
    </message>
    <message>
        <source>下肢距离(m)</source>
        <translation>Lower limb distance (m)</translation>
    </message>
    <message>
        <source>平均速度(r/min)</source>
        <translation>Avg. speed (r/min)</translation>
    </message>
    <message>
        <source>最大速度(r/min)</source>
        <translation>Max. speed (r/min)</translation>
    </message>
    <message>
        <source>最大阻力(档)</source>
        <translation>Max. resistance (level)</translation>
    </message>
    <message>
        <source>平均阻力(档)</source>
        <translation>Avg. resistance (level)</translation>
    </message>
    <message>
        <source>最小阻力(档)</source>
        <translation>Min. resistance (level)</translation>
    </message>
    <message>
        <source>训练记录</source>
        <translation>trainings</translation>
    </message>
    <message>
        <source>结束方式</source>
        <translation>Ended by</translation>
    </message>
</context>
<context>
    <name>TrainingParamSetting</name>
    <message>
        <source>训练时间</source>
        <translation>Training time</translation>
    </message>
    <message>
        <source>训练阻力</source>
        <translation>Resistance</translation>
    </message>
    <message>
        <source>档</source>
        <translation>level</translation>
    </message>
    <message>
        <source>训练速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>转向</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>正向</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>逆向</source>
        <translation>Reverse</translation>
    </message>
    <message>
        <source>痉挛保护</source>
        <translation>Spasm protection</translation>
    </message>
    <message>
        <source>痉挛等级</source>
        <translation>Spasm level</translation>
    </message>
    <message>
        <source>高</source>
        <translation>High</translation>
    </message>
    <message>
        <source>中</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>高度调节</source>
        <translation>Height adjustment</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>设定速度已超30r/min，确认使用该速度训练吗？</source>
        <translation>The set speed exceeds 30 r/min. Train at this speed?</translation>
    </message>
</context>
<context>
    <name>TrainingTypes</name>
    <message>
        <source>水平上肢</source>
        <translation>Horizontal upper limb</translation>
    </message>
    <message>
        <source>下肢</source>
        <translation>Lower limb</translation>
    </message>
    <message>
        <source>上下肢</source>
        <translation>Upper and lower limbs</translation>
    </message>
    <message>
        <source>垂直上肢</source>
        <translation>Vertical upper limb</translation>
    </message>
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
    <name>UserDialog</name>
    <message>
        <source>新建用户</source>
        <translation>New user</translation>
    </message>
    <message>
        <source>姓名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>性别：</source>
        <translation>Sex:</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>电话：</source>
        <translation>Phone:</translation>
    </message>
    <message>
        <source>部位：</source>
        <translation>Body part:</translation>
    </message>
    <message>
        <source>上肢</source>
        <translation>Upper limb</translation>
    </message>
    <message>
        <source>下肢</source>
        <translation>Lower Limb</translation>
    </message>
    <message>
        <source>上下肢</source>
        <translation>Upper and Lower</translation>
    </message>
    <message>
        <source>生日：</source>
        <translation>Birthday:</translation>
    </message>
    <message>
        <source>ID：</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>编辑用户</source>
        <translation>Edit user</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>用户名不能为空</source>
        <translation>The user name cannot be empty</translation>
    </message>
    <message>
        <source>添加成功</source>
        <translation>Added successfully</translation>
    </message>
    <message>
        <source>更新成功</source>
        <translation>Updated successfully</translation>
    </message>
</context>
<context>
    <name>UserManager</name>
    <message>
        <source>姓名或者ID</source>
        <translation>Name or ID</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>性别</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>选择</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>男</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>女</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>未查到该用户信息</source>
        <translation>No information found for this user</translation>
    </message>
    <message>
        <source>未分配</source>
        <translation>Unassigned</translation>
    </message>
</context>
<context>
    <name>VerticalToHorizonDialog</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>正向</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>请将上肢训练部分由垂直</source>
        <translation>Please rotate the upper limb training part</translation>
    </message>
    <message>
        <source>旋转至水平进行训练</source>
        <translation>from vertical to horizontal for training</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>brainTrain</name>
    <message>
        <source>视觉脑机康复训练</source>
        <translation>Visual BCI training</translation>
    </message>
    <message>
        <source>视觉诱发肢体运动康复</source>
        <translation>Visually evoked limb movement rehabilitation</translation>
    </message>
    <message>
        <source>注意力集中训练</source>
        <translation>Attention training</translation>
    </message>
    <message>
        <source>综合训练</source>
        <translation>Combined training</translation>
    </message>
    <message>
        <source>进入训练</source>
        <translation>Enter training</translation>
    </message>
    <message>
        <source>暂未开放</source>
        <translation>Not available yet</translation>
    </message>
</context>
</TS>
