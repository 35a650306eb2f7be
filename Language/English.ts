<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>C3DModelDlg</name>
    <message>
        <source>管道三维展示</source>
        <translation>3D Pipe View</translation>
    </message>
    <message>
        <source> 管内 </source>
        <translation>  Inside  </translation>
    </message>
    <message>
        <source> 管外 </source>
        <translation>  Outside  </translation>
    </message>
    <message>
        <source> 自由 </source>
        <translation>  Free  </translation>
    </message>
    <message>
        <source> 填充 </source>
        <translation>  Solid  </translation>
    </message>
    <message>
        <source> 网格 </source>
        <translation>  Mesh  </translation>
    </message>
    <message>
        <source> 点阵 </source>
        <translation>  Points  </translation>
    </message>
    <message>
        <source>  自转  </source>
        <translation>   Spin   </translation>
    </message>
    <message>
        <source>  左转  </source>
        <translation>   Spin left   </translation>
    </message>
    <message>
        <source>  右转  </source>
        <translation>   Spin right   </translation>
    </message>
    <message>
        <source> 放大 </source>
        <translation> Zoom in </translation>
    </message>
    <message>
        <source> 还原 </source>
        <translation> Reset </translation>
    </message>
    <message>
        <source> 缩小 </source>
        <translation> Zoom out </translation>
    </message>
    <message>
        <source> 左旋 </source>
        <translation> Turn left </translation>
    </message>
    <message>
        <source> 右旋 </source>
        <translation> Turn right </translation>
    </message>
    <message>
        <source> 抓图 </source>
        <translation> Snapshot </translation>
    </message>
    <message>
        <source> 返回 </source>
        <translation>  Back  </translation>
    </message>
    <message>
        <source>管内视图</source>
        <translation>Inside view</translation>
    </message>
    <message>
        <source>管外视图</source>
        <translation>Outside view</translation>
    </message>
    <message>
        <source>自由视图</source>
        <translation>Free view</translation>
    </message>
    <message>
        <source>保存截图文件</source>
        <translation>Save Snapshot</translation>
    </message>
    <message>
        <source>Images (*.png)</source>
        <translation>Images (*.png)</translation>
    </message>
    <message>
        <source>截图保存失败：%1</source>
        <translation>The snapshot could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>CFileSNR</name>
    <message>
        <source>记录文件太大，可用内存不足以载入</source>
        <translation>The recording is too large for the memory available</translation>
    </message>
</context>
<context>
    <name>CModelReport</name>
    <message>
        <source>报告保存失败：%1
%2</source>
        <translation>The report could not be saved: %1
%2</translation>
    </message>
    <message>
        <source>可用内存不足，报告未能生成：
%1</source>
        <translation>Not enough memory left: the report was not made
%1</translation>
    </message>
    <message>
        <source>导出报告成功，您是否需要打开它?</source>
        <translation>The report has been exported. Open it now?</translation>
    </message>
    <message>
        <source>无法打开报告，请手动打开：
%1</source>
        <translation>The report could not be opened. Please open it yourself:
%1</translation>
    </message>
</context>
<context>
    <name>CSonarFrame</name>
    <message>
        <source>波束数据比任何一帧都长（最多%1字节）</source>
        <translation>beam data longer than any frame&apos;s (%1 bytes at most)</translation>
    </message>
    <message>
        <source>波束多于%1个</source>
        <translation>more than %1 beams</translation>
    </message>
    <message>
        <source>有波束的采样多于%1个</source>
        <translation>a beam of more than %1 samples</translation>
    </message>
</context>
<context>
    <name>CSonarModelDoc</name>
    <message>
        <source>记录文件已存在: %1</source>
        <translation>The recording already exists: %1</translation>
    </message>
    <message>
        <source>管道声纳检测系统</source>
        <translation>Pipe Sonar Inspection System</translation>
    </message>
    <message>
        <source>记录文件路径太长(%1字节，最多%2字节)，无法录制:
%3</source>
        <translation>The recording&apos;s path is too long (%1 bytes, at most %2). Nothing can be recorded:
%3</translation>
    </message>
</context>
<context>
    <name>CSonarUploadWBS</name>
    <message>
        <source>设备商账号验证失败，未知的设备</source>
        <translation>supplier account not accepted: unknown device</translation>
    </message>
    <message>
        <source>数据库操作失败，联系数据库管理员</source>
        <translation>database operation failed: contact the database administrator</translation>
    </message>
    <message>
        <source>缺少参数包</source>
        <translation>parameter package missing</translation>
    </message>
    <message>
        <source>数据格式错误</source>
        <translation>data format error</translation>
    </message>
    <message>
        <source>数据包重复</source>
        <translation>duplicate data package</translation>
    </message>
    <message>
        <source>重复的历史数据</source>
        <translation>duplicate historical data</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>unknown error</translation>
    </message>
</context>
<context>
    <name>CSonarVideoView</name>
    <message>
        <source>距离<byte value="xd"/>
%1m</source>
        <translation>Distance<byte value="xd"/>
%1 m</translation>
    </message>
    <message>
        <source>积深:%1mm<byte value="xd"/>
积宽:%2mm</source>
        <translation>Sediment depth: %1 mm<byte value="xd"/>
Sediment width: %2 mm</translation>
    </message>
    <message>
        <source>积深:—<byte value="xd"/>
积宽:—</source>
        <translation>Sediment depth: —<byte value="xd"/>
Sediment width: —</translation>
    </message>
    <message>
        <source>转角</source>
        <translation>Roll</translation>
    </message>
    <message>
        <source>倾角</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>%1mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>记录文件太大，剩余内存不足以显示声纳图像</source>
        <translation>The recording is too large for the memory left: its sonar image cannot be shown</translation>
    </message>
</context>
<context>
    <name>ColorMapDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>降噪</source>
        <translation>Noise floor</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>色阶</source>
        <translation>Colour step</translation>
    </message>
    <message>
        <source> 调色板:  </source>
        <translation> Palette:  </translation>
    </message>
</context>
<context>
    <name>DamagedFramesNotice</name>
    <message>
        <source>以下帧已损坏，未载入:
%1</source>
        <translation>These frames are damaged and were not loaded:
%1</translation>
    </message>
    <message>
        <source>帧%1</source>
        <translation>Frame %1</translation>
    </message>
    <message>
        <source>帧%1–%2</source>
        <translation>Frames %1–%2</translation>
    </message>
    <message>
        <source>%1已载入，但其波束数据无法读取，不含波束: %2</source>
        <translation>%1 loaded without beams, which cannot be read: %2</translation>
    </message>
    <message>
        <source>%1已载入，但其距离、角度和量程无法读取，没有积泥数值: %2</source>
        <translation>%1 loaded without distance, angles and range, which cannot be read, and so without a sediment figure: %2</translation>
    </message>
    <message>
        <source>%1已载入，但其缺陷判读无法读取，按正常显示，重新判读即可替换: %2</source>
        <translation>%1 loaded as normal, as the defect judgement cannot be read; judging again replaces it: %2</translation>
    </message>
    <message>
        <source>波束数据已损坏或不完整</source>
        <translation>the beam data is damaged or incomplete</translation>
    </message>
    <message>
        <source>只有%1个波束，一圈至少有%2个</source>
        <translation>only %1 beams, where a turn has at least %2</translation>
    </message>
    <message>
        <source>帧参数已损坏或不完整</source>
        <translation>the frame parameters are damaged or incomplete</translation>
    </message>
    <message>
        <source>正常标记为空</source>
        <translation>the normal flag is empty</translation>
    </message>
    <message>
        <source>正常标记为“%1”，应为true或false</source>
        <translation>the normal flag reads “%1” instead of true or false</translation>
    </message>
    <message>
        <source>缺陷信息已损坏或不完整</source>
        <translation>the defect record is damaged or incomplete</translation>
    </message>
    <message>
        <source>%1已载入，但其帧参数有数值无法读取，没有积泥数值: %2</source>
        <translation>%1 loaded with frame parameters that cannot all be read, and so without a sediment figure: %2</translation>
    </message>
    <message>
        <source>%1已载入，但其管壁轮廓无法读取，已按波束重新找出，存储的轮廓保持不变: %2</source>
        <translation>%1 loaded with its wall contour found again from the beams, as the stored one cannot be read; the stored contour is kept: %2</translation>
    </message>
    <message>
        <source>帧参数不是UTF-8文本</source>
        <translation>the frame parameters are no UTF-8 text</translation>
    </message>
    <message>
        <source>管壁轮廓已损坏或不完整</source>
        <translation>the wall contour is damaged or incomplete</translation>
    </message>
    <message>
        <source>管壁轮廓不是UTF-8文本</source>
        <translation>the wall contour is no UTF-8 text</translation>
    </message>
    <message>
        <source>正常标记不是UTF-8文本</source>
        <translation>the normal flag is no UTF-8 text</translation>
    </message>
    <message>
        <source>缺陷信息不是UTF-8文本</source>
        <translation>the defect record is no UTF-8 text</translation>
    </message>
    <message>
        <source>%1不是有效数值</source>
        <translation>%1 holds no valid number</translation>
    </message>
</context>
<context>
    <name>DamagedRecordsNotice</name>
    <message>
        <source>工程信息%1不是UTF-8文本，无法读取：显示%2，记录文件中的值保持原样</source>
        <translation>Project %1 is no UTF-8 text and cannot be read: %2 is shown, the value in the recording is kept as it is</translation>
    </message>
    <message>
        <source>输入管段直径之前，各帧不显示积深和积宽</source>
        <translation>No frame shows a sediment depth or width until the pipe diameter is entered.</translation>
    </message>
    <message>
        <source>管段属性无法读取（%1）：显示默认值，记录文件中的管段属性保持原样。%2</source>
        <translation>The pipe section record cannot be read (%1): its defaults are shown, the record in the recording is kept as it is. %2</translation>
    </message>
    <message>
        <source>管段属性%1的存储值%2不是数值，无法读取：显示%3，记录文件中的值保持原样</source>
        <translation>The stored pipe section %1 %2 is no number and cannot be read: %3 is shown, the value in the recording is kept as it is</translation>
    </message>
    <message>
        <source>记录文件中的管段属性无法读取（%1），其中存储的值都无法保留。
保存将以当前显示的管段属性写入新的记录，是否保存？</source>
        <translation>The pipe section record in the recording cannot be read (%1); none of its stored values can be kept.
Saving writes a new record of the pipe section values shown. Save?</translation>
    </message>
    <message>
        <source>文本不是UTF-8编码</source>
        <translation>its text is no UTF-8</translation>
    </message>
    <message>
        <source>文本不完整或已损坏</source>
        <translation>its text is incomplete or damaged</translation>
    </message>
    <message>
        <source>文本不是管段属性记录</source>
        <translation>its text is no pipe section record</translation>
    </message>
    <message>
        <source>起始井高程</source>
        <translation>start MH level</translation>
    </message>
    <message>
        <source>起始井纬度</source>
        <translation>start MH latitude</translation>
    </message>
    <message>
        <source>起始井经度</source>
        <translation>start MH longitude</translation>
    </message>
    <message>
        <source>截面形状</source>
        <translation>cross-section</translation>
    </message>
    <message>
        <source>管段直径</source>
        <translation>pipe diameter</translation>
    </message>
    <message>
        <source>管段长度</source>
        <translation>pipe length</translation>
    </message>
    <message>
        <source>检测长度</source>
        <translation>survey length</translation>
    </message>
    <message>
        <source>起点埋深</source>
        <translation>burial at start</translation>
    </message>
    <message>
        <source>终点埋深</source>
        <translation>burial at end</translation>
    </message>
    <message>
        <source>检测方向</source>
        <translation>survey direction</translation>
    </message>
    <message>
        <source>检测人员</source>
        <translation>surveyor</translation>
    </message>
    <message>
        <source>检测单位</source>
        <translation>survey company</translation>
    </message>
    <message>
        <source>检测设备</source>
        <translation>survey device</translation>
    </message>
    <message>
        <source>检测地点</source>
        <translation>survey location</translation>
    </message>
    <message>
        <source>检测日期</source>
        <translation>survey date</translation>
    </message>
    <message>
        <source>工程名称</source>
        <translation>project name</translation>
    </message>
    <message>
        <source>%1。%2</source>
        <translation>%1. %2</translation>
    </message>
</context>
<context>
    <name>DetectionParamConfigDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>工程信息</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>管段属性</source>
        <translation>Pipe Segment</translation>
    </message>
    <message>
        <source>保存修改</source>
        <translation>Save Changes</translation>
    </message>
    <message>
        <source>保存为模板</source>
        <translation>Save as Template</translation>
    </message>
    <message>
        <source>起始井编号*,起始井类型,起始井材质,起始井盖材,起始井缺陷,起始井经度,起始井纬度,起始井高程(海拔，米),结束井编号*,结束井类型,结束井材质,结束井盖材,结束井缺陷,管段类型,截面形状,管段材质,管段直径(mm),起点埋深(mm),终点埋深(mm),管段长度(m),检测长度(m),检测方向,敷设年代,权属单位</source>
        <translation>Start MH ID*,Start MH type,Start MH material,Start cover material,Start MH defects,Start MH longitude,Start MH latitude,Start MH level (m),End MH ID*,End MH type,End MH material,End cover material,End MH defects,Pipe use,Cross-section,Pipe material,Pipe diameter (mm),Burial at start (mm),Burial at end (mm),Pipe length (m),Survey length (m),Survey direction,Year laid,Owner</translation>
    </message>
    <message>
        <source>检测日期</source>
        <translation>Survey date</translation>
    </message>
    <message>
        <source>检测人员</source>
        <translation>Surveyor</translation>
    </message>
    <message>
        <source>检测单位</source>
        <translation>Survey company</translation>
    </message>
    <message>
        <source>检测地点</source>
        <translation>Survey location</translation>
    </message>
    <message>
        <source>工程名称</source>
        <translation>Project name</translation>
    </message>
    <message>
        <source>工程名称、检测地点不能为空!</source>
        <translation>Project name and survey location must not be empty!</translation>
    </message>
    <message>
        <source>井号不能为空!</source>
        <translation>Manhole IDs must not be empty!</translation>
    </message>
    <message>
        <source>检测参数文件保存失败:
%1</source>
        <translation>The survey parameter file could not be saved:
%1</translation>
    </message>
    <message>
        <source>记录文件保存失败:
%1
%2</source>
        <translation>The recording could not be saved:
%1
%2</translation>
    </message>
    <message>
        <source>模块文件</source>
        <translation>Survey Template</translation>
    </message>
    <message>
        <source>Param Template Files (*.xml *.XML)</source>
        <translation>Survey templates (*.xml *.XML)</translation>
    </message>
</context>
<context>
    <name>GenerateVideoDlg</name>
    <message>
        <source>生成视频</source>
        <translation>Export Video</translation>
    </message>
    <message>
        <source>生成视频文件：</source>
        <translation>Video file:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>生成视频进度：</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>视频文件</source>
        <translation>Video File</translation>
    </message>
    <message>
        <source>Video Files (*.mp4 *.MP4)</source>
        <translation>Video Files (*.mp4 *.MP4)</translation>
    </message>
    <message>
        <source>生成视频失败：无法创建视频文件
%1</source>
        <translation>Video export failed: the video file could not be created
%1</translation>
    </message>
    <message>
        <source>生成视频失败：第%1帧无法写入视频文件
%2</source>
        <translation>Video export failed: frame %1 could not be written to the video file
%2</translation>
    </message>
    <message>
        <source>生成视频失败：无法写完视频文件
%1</source>
        <translation>Video export failed: the video file could not be finished
%1</translation>
    </message>
    <message>
        <source>生成视频失败
%1</source>
        <translation>Video export failed
%1</translation>
    </message>
    <message>
        <source>正在生成视频中...</source>
        <translation>Exporting video...</translation>
    </message>
    <message>
        <source>请选择有效的视频文件</source>
        <translation>Please choose a valid video file</translation>
    </message>
    <message>
        <source>视频文件不能覆盖声纳数据文件</source>
        <translation>The video file must not overwrite the recording</translation>
    </message>
    <message>
        <source>视频文件已存在是否覆盖?</source>
        <translation>The video file already exists. Replace it?</translation>
    </message>
    <message>
        <source>当前文件没有视频帧数据</source>
        <translation>The open recording has no frames for a video</translation>
    </message>
    <message>
        <source>视频生成完成是否打开?</source>
        <translation>The video is ready. Open it?</translation>
    </message>
    <message>
        <source>未找到视频播放程序，请手动打开：
%1</source>
        <translation>No video player was found. Please open the video yourself:
%1</translation>
    </message>
</context>
<context>
    <name>MergeFileDlg</name>
    <message>
        <source>合并文件</source>
        <translation>Merge Recordings</translation>
    </message>
    <message>
        <source>选择合并文件：</source>
        <translation>Recording to merge:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>文件合并进度：</source>
        <translation>Progress:</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>打开要合并的文件</source>
        <translation>Open the Recording to Merge</translation>
    </message>
    <message>
        <source>ZEK Velmar(*.snr *.SNR)</source>
        <translation>ZEK Velmar recordings (*.snr *.SNR)</translation>
    </message>
    <message>
        <source>正在加载待合并的文件，请稍等...</source>
        <translation>Loading the recording to merge. Please wait...</translation>
    </message>
    <message>
        <source>待合并文件总帧数%1</source>
        <translation>Frames in the recording to merge: %1</translation>
    </message>
    <message>
        <source>Frame:%1 距离:%2</source>
        <translation>Frame %1 – %2 m</translation>
    </message>
    <message>
        <source>正在采集，不能合并文件，请先停止采集</source>
        <translation>Acquisition is running. Stop it before merging.</translation>
    </message>
    <message>
        <source>请先打开要合并到的数据文件</source>
        <translation>First open the recording to merge into</translation>
    </message>
    <message>
        <source>请先选择一个要合并的文件</source>
        <translation>First choose a recording to merge</translation>
    </message>
    <message>
        <source>请先选择一个不为空的文件来合并</source>
        <translation>Choose a recording that holds frames</translation>
    </message>
    <message>
        <source>合并完成</source>
        <translation>Merge complete</translation>
    </message>
    <message>
        <source>合并失败，数据文件没有改变：</source>
        <translation>Merge failed. The recording is unchanged:</translation>
    </message>
    <message>
        <source>记录文件的帧号已用尽: %1</source>
        <translation>The recording has run out of frame numbers: %1</translation>
    </message>
</context>
<context>
    <name>QCustomTableView</name>
    <message>
        <source>姓名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>生日</source>
        <translation>Birthday</translation>
    </message>
    <message>
        <source>职业</source>
        <translation>Occupation</translation>
    </message>
    <message>
        <source>收入</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>彩虹,灰色,红色,绿色,蓝色,灰度负片</source>
        <translation>Rainbow,Grey,Red,Green,Blue,Inverted grey</translation>
    </message>
    <message>
        <source>（PL）破裂</source>
        <translation>(PL) Fracture</translation>
    </message>
    <message>
        <source>（BX）变形</source>
        <translation>(BX) Deformation</translation>
    </message>
    <message>
        <source>（FS）腐蚀</source>
        <translation>(FS) Corrosion</translation>
    </message>
    <message>
        <source>（CK）错口</source>
        <translation>(CK) Displaced joint</translation>
    </message>
    <message>
        <source>（QF）起伏</source>
        <translation>(QF) Sag</translation>
    </message>
    <message>
        <source>（TJ）脱节</source>
        <translation>(TJ) Open joint</translation>
    </message>
    <message>
        <source>（TL）接口材料脱落</source>
        <translation>(TL) Seal intrusion</translation>
    </message>
    <message>
        <source>（AJ）支管暗接</source>
        <translation>(AJ) Direct lateral</translation>
    </message>
    <message>
        <source>（CR）异物穿入</source>
        <translation>(CR) Foreign object</translation>
    </message>
    <message>
        <source>（SL）渗漏</source>
        <translation>(SL) Infiltration</translation>
    </message>
    <message>
        <source>（CJ）沉积</source>
        <translation>(CJ) Settled deposits</translation>
    </message>
    <message>
        <source>（JG）结垢</source>
        <translation>(JG) Encrustation</translation>
    </message>
    <message>
        <source>（ZW）障碍物</source>
        <translation>(ZW) Obstruction</translation>
    </message>
    <message>
        <source>（CQ）残墙、坝根</source>
        <translation>(CQ) Residual wall</translation>
    </message>
    <message>
        <source>（SG）树根</source>
        <translation>(SG) Roots</translation>
    </message>
    <message>
        <source>（FZ）浮渣</source>
        <translation>(FZ) Floating debris</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>正常：未发现缺陷，管道状态良好。</source>
        <translation>Normal: no defect found; the pipe is in good condition.</translation>
    </message>
    <message>
        <source>破裂：管道的外部压力超过自身的承受力致使管子发生破裂。</source>
        <translation>Fracture: external loads beyond the pipe&apos;s strength have broken the pipe.</translation>
    </message>
    <message>
        <source>变形：管道受外力挤压造成形状变异。</source>
        <translation>Deformation: external loads have changed the shape of the pipe.</translation>
    </message>
    <message>
        <source>腐蚀：管道内壁受侵蚀而流失或剥落，出现麻面或露出钢筋。</source>
        <translation>Corrosion: the inner wall is eroded or spalled, leaving a pitted surface or exposed reinforcement.</translation>
    </message>
    <message>
        <source>错口：同一接口的两个管口产生横向偏差，未处于管道的正确位置。</source>
        <translation>Displaced joint: the two pipe ends at a joint are offset sideways, out of line.</translation>
    </message>
    <message>
        <source>起伏：接口位置偏移，管道竖向位置发生变化，在低处形成洼水。</source>
        <translation>Sag: the joints have moved and the pipe&apos;s level has changed, so water ponds at the low points.</translation>
    </message>
    <message>
        <source>脱节：两根管道的端部未充分接合或接口脱离。</source>
        <translation>Open joint: the ends of two pipes are not fully home or have pulled apart.</translation>
    </message>
    <message>
        <source>接口材料脱落：橡胶圈、沥青、水泥等类似的接口材料进入管道。</source>
        <translation>Seal intrusion: a rubber ring, bitumen, mortar or similar jointing material hangs into the pipe.</translation>
    </message>
    <message>
        <source>支管暗接：支管未通过检查井直接侧向接入主管。</source>
        <translation>Direct lateral: a lateral joins the side of the main pipe directly, not at a manhole.</translation>
    </message>
    <message>
        <source>异物穿入：非管道系统附属设施的物体穿透管壁进入管内。</source>
        <translation>Foreign object: an object that is no part of the sewer has come through the pipe wall.</translation>
    </message>
    <message>
        <source>渗漏：管外的水流入管道。</source>
        <translation>Infiltration: water from outside runs into the pipe.</translation>
    </message>
    <message>
        <source>沉积：杂质在管道底部沉淀淤积。</source>
        <translation>Settled deposits: solids have settled on the invert of the pipe.</translation>
    </message>
    <message>
        <source>结垢：管道内壁上的附着物。</source>
        <translation>Encrustation: deposits stuck to the inner wall of the pipe.</translation>
    </message>
    <message>
        <source>障碍物：管道内影响过流的阻挡物。</source>
        <translation>Obstruction: an object in the pipe that hinders the flow.</translation>
    </message>
    <message>
        <source>残墙、坝根：管道闭水试验时砌筑的临时砖墙封堵，试验后未拆除或拆除不彻底的遗留物。</source>
        <translation>Residual wall: a temporary wall built to plug the pipe for a watertightness test and not fully removed.</translation>
    </message>
    <message>
        <source>树根：单根树根或是树根群自然生长进入管道。</source>
        <translation>Roots: single roots or root masses have grown into the pipe.</translation>
    </message>
    <message>
        <source>浮渣：管道内水面上的漂浮物（该缺陷需记入检测记录表，不参与计算）。</source>
        <translation>Floating debris: matter floating on the water (logged in the survey, not counted in the assessment).</translation>
    </message>
    <message>
        <source>在管壁上由细裂缝处冒出少量沉积物</source>
        <translation>Fine cracks in the wall with a little material coming through</translation>
    </message>
    <message>
        <source>破裂处形成明显间隙，但管道的形状未受影响且破裂无脱落</source>
        <translation>Clear gaps at the fracture, but the pipe keeps its shape and no pieces are missing</translation>
    </message>
    <message>
        <source>管壁破裂或脱落处所剩碎片的环向覆盖范围不大于弧长60 º</source>
        <translation>Broken or missing wall pieces span no more than 60° of the circumference</translation>
    </message>
    <message>
        <source>管壁材料发生脱落的环向范围大于弧长60º</source>
        <translation>Wall material missing over more than 60° of the circumference</translation>
    </message>
    <message>
        <source>变形不大于管道直径的5％ </source>
        <translation>Deformation no more than 5% of the diameter</translation>
    </message>
    <message>
        <source>变形为管道直径的5%~15% </source>
        <translation>Deformation 5% to 15% of the diameter</translation>
    </message>
    <message>
        <source>变形为管道直径的15%~25%</source>
        <translation>Deformation 15% to 25% of the diameter</translation>
    </message>
    <message>
        <source>变形大于管道直径的25％</source>
        <translation>Deformation more than 25% of the diameter</translation>
    </message>
    <message>
        <source>轻度腐蚀—表面轻微剥落，管壁出现凹凸面</source>
        <translation>Light corrosion: slight surface spalling, uneven wall</translation>
    </message>
    <message>
        <source>中度腐蚀—表面剥落显露粗骨料或钢筋</source>
        <translation>Medium corrosion: spalling shows aggregate or reinforcement</translation>
    </message>
    <message>
        <source>重度腐蚀—粗骨料或钢筋完全显露</source>
        <translation>Heavy corrosion: aggregate or reinforcement fully exposed</translation>
    </message>
    <message>
        <source>轻度错口</source>
        <translation>Slight joint displacement</translation>
    </message>
    <message>
        <source>中度错口</source>
        <translation>Medium joint displacement</translation>
    </message>
    <message>
        <source>重度错口</source>
        <translation>Large joint displacement</translation>
    </message>
    <message>
        <source>严重错口</source>
        <translation>Severe joint displacement</translation>
    </message>
    <message>
        <source>起伏高/管径≤20% </source>
        <translation>Sag height / diameter ≤ 20%</translation>
    </message>
    <message>
        <source>20%&lt;起伏高/管径≤35%</source>
        <translation>20% &lt; sag height / diameter ≤ 35%</translation>
    </message>
    <message>
        <source>35%&lt;起伏高/管径≤50%</source>
        <translation>35% &lt; sag height / diameter ≤ 50%</translation>
    </message>
    <message>
        <source>起伏高/管径&gt;50%</source>
        <translation>Sag height / diameter &gt; 50%</translation>
    </message>
    <message>
        <source>轻度脱节—管道端部有少量泥土挤入</source>
        <translation>Slightly open joint: a little soil pushes in at the pipe ends</translation>
    </message>
    <message>
        <source>重度脱节—两根管道的端部接口完全脱离，露出管外土体</source>
        <translation>Fully open joint: the pipe ends are apart and the soil outside shows</translation>
    </message>
    <message>
        <source>接口材料在管道内水平方向中心线上部可见</source>
        <translation>Joint material visible above the pipe&apos;s horizontal centre line</translation>
    </message>
    <message>
        <source>接口材料在管道内水平方向中心线下部可见</source>
        <translation>Joint material visible below the pipe&apos;s horizontal centre line</translation>
    </message>
    <message>
        <source>支管进入主管内的长度不大于主管直径10% </source>
        <translation>Lateral intrudes no more than 10% of the main pipe&apos;s diameter</translation>
    </message>
    <message>
        <source>支管进入主管内的长度在主管直径10％~20%</source>
        <translation>Lateral intrudes 10% to 20% of the main pipe&apos;s diameter</translation>
    </message>
    <message>
        <source>支管进入主管内的长度大于主管直径20%</source>
        <translation>Lateral intrudes more than 20% of the main pipe&apos;s diameter</translation>
    </message>
    <message>
        <source>异物在管道内且占用过水断面面积不大于10%</source>
        <translation>Object in the pipe takes up no more than 10% of the flow area</translation>
    </message>
    <message>
        <source>异物在管道内且占用过水断面面积为10％~30%</source>
        <translation>Object in the pipe takes up 10% to 30% of the flow area</translation>
    </message>
    <message>
        <source>异物在管道内且占用过水断面面积大于30％</source>
        <translation>Object in the pipe takes up more than 30% of the flow area</translation>
    </message>
    <message>
        <source>滴漏—水持续从缺陷点滴出，沿管壁流动</source>
        <translation>Dripping: water drips steadily from the defect and runs down the wall</translation>
    </message>
    <message>
        <source>线漏—水持续从缺陷点流出，并脱离管壁流动</source>
        <translation>Running: water runs steadily from the defect, clear of the wall</translation>
    </message>
    <message>
        <source>涌漏—水从缺陷点涌出，涌漏水面的面积不大于管道断面的1/3</source>
        <translation>Gushing: water gushes from the defect over no more than 1/3 of the cross-section</translation>
    </message>
    <message>
        <source>喷漏—水从缺陷点大量涌出或喷出，涌漏水面的面积大于管道断面的1/3</source>
        <translation>Spurting: water gushes or spurts from the defect over more than 1/3 of the cross-section</translation>
    </message>
    <message>
        <source>沉积物厚度为管径的20%~30%</source>
        <translation>Deposit depth 20% to 30% of the diameter</translation>
    </message>
    <message>
        <source>沉积物厚度在管径的30%~40%</source>
        <translation>Deposit depth 30% to 40% of the diameter</translation>
    </message>
    <message>
        <source>沉积物厚度在管径的40%~50%</source>
        <translation>Deposit depth 40% to 50% of the diameter</translation>
    </message>
    <message>
        <source>沉积物厚度大于管径的50% </source>
        <translation>Deposit depth more than 50% of the diameter</translation>
    </message>
    <message>
        <source>硬质结垢造成的过水断面损失不大于15％</source>
        <translation>Hard encrustation takes no more than 15% of the flow area</translation>
    </message>
    <message>
        <source>硬质结垢造成的过水断面损失在15％~25％</source>
        <translation>Hard encrustation takes 15% to 25% of the flow area</translation>
    </message>
    <message>
        <source>硬质结垢造成的过水断面损失在25％~50%</source>
        <translation>Hard encrustation takes 25% to 50% of the flow area</translation>
    </message>
    <message>
        <source>硬质结垢造成的过水断面损失大于50%</source>
        <translation>Hard encrustation takes more than 50% of the flow area</translation>
    </message>
    <message>
        <source>过水断面损失不大于15%</source>
        <translation>Flow area reduced by no more than 15%</translation>
    </message>
    <message>
        <source>过水断面损失在15%~25%</source>
        <translation>Flow area reduced by 15% to 25%</translation>
    </message>
    <message>
        <source>过水断面损失在25%~50%</source>
        <translation>Flow area reduced by 25% to 50%</translation>
    </message>
    <message>
        <source>过水断面损失大于50%</source>
        <translation>Flow area reduced by more than 50%</translation>
    </message>
    <message>
        <source>过水断面损失为在15%~25%之间</source>
        <translation>Flow area reduced by between 15% and 25%</translation>
    </message>
    <message>
        <source>过水断面损失在25%~50%之间</source>
        <translation>Flow area reduced by between 25% and 50%</translation>
    </message>
    <message>
        <source>零星的漂浮物，漂浮物占水面面积不大于30%</source>
        <translation>Scattered floating debris on no more than 30% of the water surface</translation>
    </message>
    <message>
        <source>较多的漂浮物，漂浮物占水面面积为30%~60%</source>
        <translation>Much floating debris on 30% to 60% of the water surface</translation>
    </message>
    <message>
        <source>大量的漂浮物，漂浮物占水面面积大于60%</source>
        <translation>Heavy floating debris on more than 60% of the water surface</translation>
    </message>
    <message>
        <source>%1级:%2</source>
        <translation>Grade %1: %2</translation>
    </message>
    <message>
        <source>雨水管道</source>
        <translation>Storm sewer</translation>
    </message>
    <message>
        <source>混凝土管</source>
        <translation>Concrete pipe</translation>
    </message>
    <message>
        <source>Kestrova</source>
        <translation>Kestrova</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Circular</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangular</translation>
    </message>
    <message>
        <source>顺流</source>
        <translation>Downstream</translation>
    </message>
    <message>
        <source>逆流</source>
        <translation>Upstream</translation>
    </message>
    <message>
        <source>雨水井,检查井,连接暗井,溢流井,跌水井,水封井,冲洗井,沉泥井,闸门井,潮门井,倒虹管,其它</source>
        <translation>Storm manhole,Manhole,Blind junction,Overflow chamber,Drop manhole,Trapped manhole,Flushing chamber,Catchpit,Penstock chamber,Tide-flap chamber,Inverted siphon,Other</translation>
    </message>
    <message>
        <source>砖砌,塑料,钢筋混凝土</source>
        <translation>Brick,Plastic,Reinforced concrete</translation>
    </message>
    <message>
        <source>铸铁,钢筋混凝土,塑料</source>
        <translation>Cast iron,Reinforced concrete,Plastic</translation>
    </message>
    <message>
        <source>雨水管道,污水管道,雨污合流管道</source>
        <translation>Storm sewer,Foul sewer,Combined sewer</translation>
    </message>
    <message>
        <source>玻璃钢管,钢管,钢筋混凝土管,双壁波纹管,混凝土管,塑料管,石棉水泥管,陶瓷管,陶土管,砖石沟,铸铁管,PVCU加筋管</source>
        <translation>GRP pipe,Steel pipe,Reinforced concrete pipe,Twin-wall corrugated pipe,Concrete pipe,Plastic pipe,Asbestos cement pipe,Ceramic pipe,Vitrified clay pipe,Brick or masonry culvert,Cast iron pipe,Ribbed PVC-U pipe</translation>
    </message>
    <message>
        <source>井盖埋没,井盖丢失,井盖破损,井框破损,盖框间隙,盖框高差,盖框突出或凹陷,跳动和声响,周边路面破损、沉降,井盖标示错误,重型井盖(道路上)</source>
        <translation>Cover buried,Cover missing,Cover broken,Frame broken,Gap between cover and frame,Cover and frame out of level,Cover and frame raised or sunk,Cover rocks or rattles,Surrounding surface broken or settled,Cover wrongly marked,Heavy-duty cover (in the road)</translation>
    </message>
    <message>
        <source>链条或锁具,爬梯松锈蚀或缺损,井壁泥垢,井壁裂缝,井壁渗漏,抹面脱落,管口孔洞,流槽破损,井底积泥、杂物,水流不畅,浮渣</source>
        <translation>Chain or lock,Step irons loose/corroded/missing,Fouled walls,Cracked walls,Infiltration through walls,Rendering detached,Holes at pipe openings,Channel or benching damaged,Silt or debris on the floor,Poor flow,Floating debris</translation>
    </message>
    <message>
        <source>雨水箅丢失,雨水箅破损,雨水口框破损,盖框间隙,盖框高差,孔眼堵塞,雨水口框突出,异臭,路面沉降或积水</source>
        <translation>Grating missing,Grating broken,Gully frame broken,Gap between grating and frame,Grating and frame out of level,Grating blocked,Gully frame raised,Odour,Surface settled or ponding</translation>
    </message>
    <message>
        <source>铰或链条损坏,裂缝或渗漏,抹面剥落,积泥或杂物,水流受阻,私接连管,井体倾斜,连管异常,防坠网</source>
        <translation>Hinge or chain damaged,Cracks or infiltration,Rendering spalled,Silt or debris,Flow obstructed,Unauthorised connection,Gully body tilted,Connection pipe defective,Safety net</translation>
    </message>
    <message>
        <source>停止播放</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>正在播放</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>暂停播放</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>停止预览</source>
        <translation>Preview stopped</translation>
    </message>
    <message>
        <source>扫描预览</source>
        <translation>Scan preview</translation>
    </message>
    <message>
        <source>扫描录制</source>
        <translation>Scan recording</translation>
    </message>
    <message>
        <source>检查井</source>
        <translation>Manhole</translation>
    </message>
    <message>
        <source>砖砌</source>
        <translation>Brick</translation>
    </message>
    <message>
        <source>铸铁</source>
        <translation>Cast iron</translation>
    </message>
    <message>
        <source>Please to check that the word or wps is installed !</source>
        <translation>Please check that a word processor is installed!</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>write failed</translation>
    </message>
</context>
<context>
    <name>QWordEngine</name>
    <message>
        <source>报告模板不存在：</source>
        <translation>The report template does not exist: </translation>
    </message>
    <message>
        <source>报告模板太大，无法使用：</source>
        <translation>The report template is too large to be used: </translation>
    </message>
    <message>
        <source>报告模板已损坏，无法读取：</source>
        <translation>The report template is damaged and cannot be read: </translation>
    </message>
</context>
<context>
    <name>SonarDefectsFoundDlg</name>
    <message>
        <source>缺陷判读</source>
        <translation>Defect Assessment</translation>
    </message>
    <message>
        <source>缺陷名称:</source>
        <translation>Defect:</translation>
    </message>
    <message>
        <source>缺陷等级:</source>
        <translation>Grade:</translation>
    </message>
    <message>
        <source>环向起点:</source>
        <translation>From clock:</translation>
    </message>
    <message>
        <source>环向终点:</source>
        <translation>To clock:</translation>
    </message>
    <message>
        <source>备注信息:</source>
        <translation>Remarks:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SonarDistanceCorrectionConfig</name>
    <message>
        <source>线缆长度校准</source>
        <translation>Cable Length Calibration</translation>
    </message>
    <message>
        <source>线缆长度校准请按如下步骤操作：</source>
        <translation>To calibrate the cable length, follow these steps:</translation>
    </message>
    <message>
        <source>1、点击“清零”按钮将距离清零，开始校准；</source>
        <translation>1. Press “Zero” to set the distance to zero and start;</translation>
    </message>
    <message>
        <source>清零</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>2、将线缆拉出一定长度(如10m)保证精度；</source>
        <translation>2. Pay out a good length of cable (10 m, say);</translation>
    </message>
    <message>
        <source>3、输入线缆的实际拉出距离(m):</source>
        <translation>3. Enter the length actually paid out (m):</translation>
    </message>
    <message>
        <source>4、占击“校准”按钮计算纠正系数并结束校准；</source>
        <translation>4. Press “Calibrate” to compute the correction factor;</translation>
    </message>
    <message>
        <source>校准</source>
        <translation>Calibrate</translation>
    </message>
    <message>
        <source>5、点击“确定”按钮完成校准。</source>
        <translation>5. Press “OK” to finish the calibration.</translation>
    </message>
    <message>
        <source>当前校准系数:</source>
        <translation>Current factor:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>绞车未连接,无法读取线缆长度</source>
        <translation>The winch is not connected: the cable length cannot be read</translation>
    </message>
    <message>
        <source>输入的实际线缆拉出长度小于1m,请核对输入是否正确</source>
        <translation>The length entered is under 1 m. Please check it.</translation>
    </message>
    <message>
        <source>线缆拉出长度小于1m,请重新校准</source>
        <translation>Less than 1 m of cable was paid out. Please calibrate again.</translation>
    </message>
    <message>
        <source>校准完成</source>
        <translation>Calibration complete</translation>
    </message>
    <message>
        <source>请检查校准系数是否合理</source>
        <translation>Please check that the correction factor is plausible</translation>
    </message>
</context>
<context>
    <name>SonarSysParamConfigDlg</name>
    <message>
        <source>系统设置</source>
        <translation>System Settings</translation>
    </message>
    <message>
        <source>选项维护</source>
        <translation>Option Lists</translation>
    </message>
    <message>
        <source>选项列表名称：</source>
        <translation>Lists:</translation>
    </message>
    <message>
        <source>选项列表内容：</source>
        <translation>Items:</translation>
    </message>
    <message>
        <source>编辑选项内容：</source>
        <translation>Edit item:</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>数据存储设置 </source>
        <translation>Data storage </translation>
    </message>
    <message>
        <source>数据保存路径:</source>
        <translation>Recordings folder:</translation>
    </message>
    <message>
        <source>更改</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>截图保存路径:</source>
        <translation>Snapshot folder:</translation>
    </message>
    <message>
        <source>采集相关设置 </source>
        <translation>Acquisition </translation>
    </message>
    <message>
        <source>声纳录制间距(mm):</source>
        <translation>Recording step (mm):</translation>
    </message>
    <message>
        <source>报警相关设置 </source>
        <translation>Alarms </translation>
    </message>
    <message>
        <source>角度报警值(度)  :</source>
        <translation>Angle alarm (°):</translation>
    </message>
    <message>
        <source>线缆校准</source>
        <translation>Cable Calibration</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>检查井类型</source>
        <translation>Manhole types</translation>
    </message>
    <message>
        <source>检查井材质</source>
        <translation>Manhole materials</translation>
    </message>
    <message>
        <source>井盖材质</source>
        <translation>Cover materials</translation>
    </message>
    <message>
        <source>管道类型</source>
        <translation>Pipe uses</translation>
    </message>
    <message>
        <source>管道材质</source>
        <translation>Pipe materials</translation>
    </message>
    <message>
        <source>视频保存路径</source>
        <translation>Recordings Folder</translation>
    </message>
    <message>
        <source>截图保存路径</source>
        <translation>Snapshot Folder</translation>
    </message>
</context>
<context>
    <name>SonarUploadDlg</name>
    <message>
        <source>数据上传</source>
        <translation>Data Upload</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Start Send Data</source>
        <translation>Upload started</translation>
    </message>
</context>
<context>
    <name>SonarVideoLoader</name>
    <message>
        <source>其帧号出现在%1行中</source>
        <translation>its frame number stands in %1 rows</translation>
    </message>
    <message>
        <source>其帧号不是整数</source>
        <translation>its frame number is not a whole number</translation>
    </message>
</context>
<context>
    <name>SonarVideoPlayerDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>当前影像：zek-pipetmp.dat</source>
        <translation>Recording: zek-pipetmp.dat</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>1/1帧</source>
        <translation>1/1 frames</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>前一帧</source>
        <translation>Previous frame</translation>
    </message>
    <message>
        <source>下一帧</source>
        <translation>Next frame</translation>
    </message>
    <message>
        <source>减慢</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>快进</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>启动预览</source>
        <translation>Start preview</translation>
    </message>
    <message>
        <source>开始录制</source>
        <translation>Start recording</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>网格</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>圆环</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>标尺</source>
        <translation>Ruler</translation>
    </message>
    <message>
        <source>截图</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>状态:</source>
        <translation>Status: </translation>
    </message>
    <message>
        <source>  播放速度:%1倍</source>
        <translation>  Speed: %1×</translation>
    </message>
    <message>
        <source>已检测长度:%1m 录制总帧数:%2</source>
        <translation>Surveyed: %1 m  Frames recorded: %2</translation>
    </message>
    <message>
        <source>帧</source>
        <translation> frames</translation>
    </message>
    <message>
        <source>当前影像:</source>
        <translation>Recording: </translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>停止扫描</source>
        <translation>Stop scanning</translation>
    </message>
    <message>
        <source>开始扫描</source>
        <translation>Start scanning</translation>
    </message>
    <message>
        <source>停止录制</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>正处于【扫描录制】状态，停止扫描将同时终止录制？</source>
        <translation>Recording is running. Stopping the scan ends the recording too. Stop?</translation>
    </message>
    <message>
        <source>确定要应用当前检测信息来进行数据录制吗？</source>
        <translation>Start recording with the current survey information?</translation>
    </message>
    <message>
        <source>设备当前正处于【扫描录制】状态，确认要停止录制吗？</source>
        <translation>The station is recording. Stop recording?</translation>
    </message>
    <message>
        <source>当前文件保存路径不存在,请重设</source>
        <translation>The recordings folder does not exist. Please set it again.</translation>
    </message>
    <message>
        <source>创建SNR文件失败</source>
        <translation>The recording could not be created</translation>
    </message>
    <message>
        <source>录制中有%1帧未能写入记录文件:
%2</source>
        <translation>%1 frame(s) could not be written to the recording:
%2</translation>
    </message>
    <message>
        <source>打开文件</source>
        <translation>Open Recording</translation>
    </message>
    <message>
        <source>ZEK Velmar(*.snr *.SNR)</source>
        <translation>ZEK Velmar recordings (*.snr *.SNR)</translation>
    </message>
    <message>
        <source>加载文件...</source>
        <translation>Loading the recording...</translation>
    </message>
    <message>
        <source>已成功应用当前管壁轮廓到所有帧</source>
        <translation>Wall profile applied to all frames</translation>
    </message>
    <message>
        <source>管壁轮廓未能写入记录文件:
%1</source>
        <translation>The wall profile could not be written to the recording:
%1</translation>
    </message>
    <message>
        <source>保存截图文件</source>
        <translation>Save Snapshot</translation>
    </message>
    <message>
        <source>Images (*.png)</source>
        <translation>Images (*.png)</translation>
    </message>
    <message>
        <source>截图未能保存:
%1</source>
        <translation>The snapshot could not be saved:
%1</translation>
    </message>
    <message>
        <source>  %1帧未能写入记录文件</source>
        <translation>  %1 frame(s) not written to the recording</translation>
    </message>
    <message>
        <source>记录文件写入失败，帧未被保存:
%1</source>
        <translation>The recording could not be written. The frame was not saved:
%1</translation>
    </message>
</context>
<context>
    <name>VelmoraMainDlg</name>
    <message>
        <source>ZEK-Velmora 管道声呐系统-V1.0.00319</source>
        <translation>ZEK-Velmora Pipe Sonar System V1.0.00319</translation>
    </message>
    <message>
        <source>检测信息</source>
        <translation>Survey</translation>
    </message>
    <message>
        <source>扫描控制</source>
        <translation>Scan Control</translation>
    </message>
    <message>
        <source>扫描半径</source>
        <translation>Scan radius</translation>
    </message>
    <message>
        <source>脉冲宽度</source>
        <translation>Pulse width</translation>
    </message>
    <message>
        <source>信号增益</source>
        <translation>Signal gain</translation>
    </message>
    <message>
        <source>声波速度(m/s)</source>
        <translation>Sound speed (m/s)</translation>
    </message>
    <message>
        <source>起始距离(m)  </source>
        <translation>Start distance (m)  </translation>
    </message>
    <message>
        <source>设定</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>清零</source>
        <translation>Zero</translation>
    </message>
    <message>
        <source>管壁轮廓</source>
        <translation>Wall Profile</translation>
    </message>
    <message>
        <source>图像设置</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>在图像中显示探头状态信息</source>
        <translation>Show head status in the image</translation>
    </message>
    <message>
        <source>色谱图表</source>
        <translation>Wall Plan</translation>
    </message>
    <message>
        <source>数据采集</source>
        <translation>Start Acquisition</translation>
    </message>
    <message>
        <source>打开数据</source>
        <translation>Open Recording</translation>
    </message>
    <message>
        <source>报告</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>生成视频</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>三维显示</source>
        <translation>3D View</translation>
    </message>
    <message>
        <source>系统配置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>正在录像,不能修改</source>
        <translation>Cannot change this while recording</translation>
    </message>
    <message>
        <source>请先停止扫描或录制,再停止采集</source>
        <translation>Stop scanning or recording before stopping acquisition</translation>
    </message>
    <message>
        <source>停止采集</source>
        <translation>Stop Acquisition</translation>
    </message>
    <message>
        <source>开始采集</source>
        <translation>Start Acquisition</translation>
    </message>
    <message>
        <source>文件名:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>请先打开声纳文件</source>
        <translation>Open a recording first</translation>
    </message>
    <message>
        <source>导出报告</source>
        <translation>Export Report</translation>
    </message>
    <message>
        <source>Word(*.doc)</source>
        <translation>Word (*.doc)</translation>
    </message>
    <message>
        <source>正在生成报告...</source>
        <translation>Generating the report...</translation>
    </message>
    <message>
        <source>请先打开声纳数据,再生成视频!</source>
        <translation>Open a recording before exporting a video!</translation>
    </message>
    <message>
        <source>help!</source>
        <translation>help!</translation>
    </message>
    <message>
        <source>管道声纳检测系统</source>
        <translation>Pipe Sonar Inspection System</translation>
    </message>
    <message>
        <source>软件版本号</source>
        <translation>Software version</translation>
    </message>
    <message>
        <source>固件版本号</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>配置文件保存失败:
%1</source>
        <translation>The configuration file could not be saved:
%1</translation>
    </message>
    <message>
        <source>请先停止采集,再退出!</source>
        <translation>Stop acquisition before exiting!</translation>
    </message>
    <message>
        <source>%1mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>%1us</source>
        <translation>%1 µs</translation>
    </message>
</context>
<context>
    <name>WallContourAnlyseDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>排除</source>
        <translation>Blanking (mm)</translation>
    </message>
    <message>
        <source>显示管壁轮廓</source>
        <translation>Show wall profile</translation>
    </message>
    <message>
        <source>抓取管壁轮廓</source>
        <translation>Detect wall profile</translation>
    </message>
    <message>
        <source>启用轮廓编辑</source>
        <translation>Enable profile editing</translation>
    </message>
    <message>
        <source>保存管壁轮廓</source>
        <translation>Save wall profile</translation>
    </message>
    <message>
        <source>应用到所有帧</source>
        <translation>Apply to all frames</translation>
    </message>
    <message>
        <source>自动设置管道中心</source>
        <translation>Find pipe centre automatically</translation>
    </message>
    <message>
        <source>采集转角纠正图像</source>
        <translation>Correct image for roll</translation>
    </message>
    <message>
        <source>手动修正图像转角</source>
        <translation>Correct roll by hand</translation>
    </message>
    <message>
        <source>修正角度：</source>
        <translation>Step angle:</translation>
    </message>
    <message>
        <source>角度旋转：</source>
        <translation>Rotate:</translation>
    </message>
    <message>
        <source>左</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>缺陷类型：</source>
        <translation>Defect:</translation>
    </message>
    <message>
        <source>变形</source>
        <translation>Deformation</translation>
    </message>
    <message>
        <source>隐藏管壁轮廓</source>
        <translation>Hide wall profile</translation>
    </message>
    <message>
        <source>禁用管壁编辑</source>
        <translation>Disable profile editing</translation>
    </message>
    <message>
        <source>启用管壁编辑</source>
        <translation>Enable profile editing</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>已成功保存管壁轮廓编辑</source>
        <translation>Wall profile edits saved</translation>
    </message>
    <message>
        <source>管壁轮廓未能保存到记录文件：
%1</source>
        <translation>The wall profile could not be saved to the recording:
%1</translation>
    </message>
    <message>
        <source>正在采集，记录文件忙，编辑未保存</source>
        <translation>Acquisition is running. The recording is busy and the edit was not saved.</translation>
    </message>
    <message>
        <source>请先打开声纳文件</source>
        <translation>Open a recording first</translation>
    </message>
    <message>
        <source>当前帧没有数据</source>
        <translation>The current frame has no data</translation>
    </message>
    <message>
        <source>缺陷判读未能保存到记录文件：
%1</source>
        <translation>The defect assessment could not be saved to the recording:
%1</translation>
    </message>
</context>
<context>
    <name>WallPlanDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>40</source>
        <translation>40</translation>
    </message>
    <message>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <source>20</source>
        <translation>20</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>-10</source>
        <translation>-10</translation>
    </message>
    <message>
        <source>-20</source>
        <translation>-20</translation>
    </message>
    <message>
        <source>-30</source>
        <translation>-30</translation>
    </message>
    <message>
        <source>-40</source>
        <translation>-40</translation>
    </message>
    <message>
        <source>距离(m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>  </source>
        <translation>  </translation>
    </message>
    <message>
        <source>时钟6</source>
        <translation>6 o&apos;clock</translation>
    </message>
</context>
<context>
    <name>WellDefectOptionsDlg</name>
    <message>
        <source>检查井缺陷</source>
        <translation>Manhole Defects</translation>
    </message>
    <message>
        <source>外部检查</source>
        <translation>External</translation>
    </message>
    <message>
        <source>内部检查</source>
        <translation>Internal</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>检查井</source>
        <translation>Manhole</translation>
    </message>
    <message>
        <source>雨水口</source>
        <translation>Gully</translation>
    </message>
</context>
<context>
    <name>frmMessageBox</name>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>确定要删除吗?</source>
        <translation>Delete it?</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>询问</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
</TS>
