-- The demonstration company: a small trading company for office supplies,
-- computer accessories and drinks, with its goods, partners, warehouses,
-- departments, employees, brands, regions, settlement methods and units.
-- The ids are fixed: the demonstration bills and accounts refer to them
-- (docs/schema.md lists them). Prices are of scale 8, money of scale 4.

-- Regions.
INSERT INTO DQ_LX (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000001', '00000', 1, 0, '01', '华北', 'HB');
INSERT INTO DQ_LX (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000002', '00000', 1, 0, '02', '华东', 'HD');
INSERT INTO DQ_LX (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000003', '00000', 1, 0, '03', '华南', 'HN');
UPDATE DQ_LX SET child = 3 WHERE dataid = '00000';

-- Brands.
INSERT INTO Q_PP (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000001', '00000', 1, 0, '01', '华星', 'HX');
INSERT INTO Q_PP (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000002', '00000', 1, 0, '02', '金鹰', 'JY');
INSERT INTO Q_PP (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000003', '00000', 1, 0, '03', '清泉', 'QQ');
UPDATE Q_PP SET child = 3 WHERE dataid = '00000';

-- Warehouses.
INSERT INTO stion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, Notes) VALUES ('0000000001', '00000', 1, 0, '01', '主仓库', '主仓库', 'ZCK', '公司本部');
INSERT INTO stion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, Notes) VALUES ('0000000002', '00000', 1, 0, '02', '门市仓库', '门市仓库', 'MSCK', '门市部零售');
INSERT INTO stion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, Notes) VALUES ('0000000003', '00000', 1, 0, '03', '残次品仓库', '残次品仓库', 'CCPCK', '待退换的商品');
UPDATE stion SET child = 3 WHERE dataid = '00000';

-- Departments.
INSERT INTO department (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000001', '00000', 1, 0, '01', '管理部', 'GLB');
INSERT INTO department (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000002', '00000', 1, 0, '02', '销售部', 'XSB');
INSERT INTO department (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000003', '00000', 1, 0, '03', '采购部', 'CGB');
INSERT INTO department (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000004', '00000', 1, 0, '04', '财务部', 'CWB');
UPDATE department SET child = 4 WHERE dataid = '00000';

-- Employees besides the manager (0000000001).
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, mc_py, Department, XB, DH, DZ, YG_SR, ZR_RQ, Account, clk) VALUES ('0000000002', '00000', 1, 0, '002', '张伟', 'ZW', '0000000002', '男', '13801010002', '北京市朝阳区望京街道12号', '1985-03-12', '2015-04-01 09:00:00', '6222020200010002', 1);
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, mc_py, Department, XB, DH, DZ, YG_SR, ZR_RQ, Account, clk) VALUES ('0000000003', '00000', 1, 0, '003', '李娜', 'LN', '0000000002', '女', '13801010003', '北京市朝阳区酒仙桥路8号', '1990-07-25', '2017-09-01 09:00:00', '6222020200010003', 1);
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, mc_py, Department, XB, DH, DZ, YG_SR, ZR_RQ, Account, clk) VALUES ('0000000004', '00000', 1, 0, '004', '王强', 'WQ', '0000000003', '男', '13801010004', '北京市东城区和平里东街5号', '1982-11-02', '2014-03-10 09:00:00', '6222020200010004', 1);
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, mc_py, Department, XB, DH, DZ, YG_SR, ZR_RQ, Account, clk) VALUES ('0000000005', '00000', 1, 0, '005', '刘洋', 'LY', '0000000001', '男', '13801010005', '北京市丰台区南苑路20号', '1993-01-18', '2019-06-03 09:00:00', '6222020200010005', 0);
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, mc_py, Department, XB, DH, DZ, YG_SR, ZR_RQ, Account, clk) VALUES ('0000000006', '00000', 1, 0, '006', '陈静', 'CJ', '0000000004', '女', '13801010006', '北京市海淀区学院路30号', '1988-05-09', '2016-02-15 09:00:00', '6222020200010006', 0);
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, mc_py, Department, XB, DH, DZ, YG_SR, ZR_RQ, Account, clk) VALUES ('0000000007', '00000', 1, 0, '007', '赵敏', 'ZM', '0000000001', '女', '13801010007', '北京市西城区德胜门外大街3号', '1991-09-30', '2018-08-20 09:00:00', '6222020200010007', 0);
UPDATE etion SET child = 7 WHERE dataid = '00000';
UPDATE etion SET Department = '0000000001' WHERE dataid = '0000000001';

-- Customers (if_KH 1) and suppliers (if_KH 0); Area is the telephone.
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000001', '00000', 1, 0, 'C001', '北京博远科技有限公司', '博远科技', 'BJBYKJYXGS', 1, '010-64380001', '北京市海淀区中关村大街18号', '100080', '孙涛', '110108700000001', '工商银行中关村支行 0200000100000001', '010-64380009', '0000000001', 2, 500000000, 0, 30);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000002', '00000', 1, 0, 'C002', '上海明达贸易有限公司', '明达贸易', 'SHMDMYYXGS', 1, '021-52310002', '上海市静安区延安中路100号', '200040', '周红', '310106700000002', '建设银行静安支行 3100000200000002', '021-52310009', '0000000002', 2, 800000000, 0, 45);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000003', '00000', 1, 0, 'C003', '杭州新锐文化用品商店', '新锐文化', 'HZXRWHYPSD', 1, '0571-87650003', '杭州市西湖区文三路66号', '310012', '吴斌', '330106700000003', '农业银行文三路支行 3300000300000003', '0571-87650009', '0000000002', 3, 200000000, 0, 15);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000004', '00000', 1, 0, 'C004', '广州恒通电子有限公司', '恒通电子', 'GZHTDZYXGS', 1, '020-38760004', '广州市天河区天河路200号', '510620', '郑凯', '440106700000004', '招商银行天河支行 4400000400000004', '020-38760009', '0000000003', 0, 600000000, 0, 30);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000005', '00000', 1, 0, 'C005', '天津海天超市', '海天超市', 'TJHTCS', 1, '022-23450005', '天津市和平区南京路55号', '300041', '冯丽', '120101700000005', '中国银行南京路支行 1200000500000005', '022-23450009', '0000000001', 7, 100000000, 0, 7);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000006', '00000', 1, 0, 'C006', '南京金源商贸有限公司', '金源商贸', 'NJJYSMYXGS', 1, '025-84560006', '南京市鼓楼区中山北路120号', '210009', '韩梅', '320106700000006', '交通银行鼓楼支行 3200000600000006', '025-84560009', '0000000002', 2, 400000000, 0, 30);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000007', '00000', 1, 0, 'S001', '宁波华星文具厂', '华星文具', 'NBHXWJC', 0, '0574-87230007', '宁波市鄞州区工业园区8号', '315100', '何军', '330212700000007', '工商银行鄞州支行 3300000700000007', '0574-87230009', '0000000002', 0, 0, 0, 0);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000008', '00000', 1, 0, 'S002', '深圳金鹰电子有限公司', '金鹰电子', 'SZJYDZYXGS', 0, '0755-86120008', '深圳市南山区科技园南区6栋', '518057', '许峰', '440305700000008', '招商银行科技园支行 4400000800000008', '0755-86120009', '0000000003', 0, 0, 0, 0);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000009', '00000', 1, 0, 'S003', '青岛清泉饮品有限公司', '清泉饮品', 'QDQQYPYXGS', 0, '0532-85670009', '青岛市崂山区松岭路9号', '266061', '曹亮', '370212700000009', '建设银行崂山支行 3700000900000009', '0532-85670019', '0000000001', 0, 0, 0, 0);
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate) VALUES ('0000000010', '00000', 1, 0, 'S004', '苏州四季食品有限公司', '四季食品', 'SZSJSPYXGS', 0, '0512-65430010', '苏州市吴中区东吴北路88号', '215128', '彭燕', '320506700000010', '农业银行吴中支行 3200001000000010', '0512-65430019', '0000000002', 0, 0, 0, 0);
UPDATE ction SET child = 10 WHERE dataid = '00000';

-- Settlement methods.
INSERT INTO jtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000001', '00000', 1, 0, '01', '现金', 'XJ');
INSERT INTO jtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000002', '00000', 1, 0, '02', '转账支票', 'ZZZP');
INSERT INTO jtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES ('0000000003', '00000', 1, 0, '03', '银行汇款', 'YHHK');
UPDATE jtion SET child = 3 WHERE dataid = '00000';

-- Units of measure; on a new account set they take the IDs 1 to 8 in this order.
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000001', '00000', 1, 0, '01', '个', 100000000, 1);
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000002', '00000', 1, 0, '02', '支', 100000000, 1);
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000003', '00000', 1, 0, '03', '包', 100000000, 1);
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000004', '00000', 1, 0, '04', '盒', 100000000, 1);
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000005', '00000', 1, 0, '05', '瓶', 100000000, 1);
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000006', '00000', 1, 0, '06', '台', 100000000, 1);
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000007', '00000', 1, 0, '07', '箱', 2400000000, 0);
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES ('0000000008', '00000', 1, 0, '08', '打', 1200000000, 0);
UPDATE SC_T_JLDW SET child = 8 WHERE dataid = '00000';

-- Goods: three classes with four products each, all of costing method 00001.
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py) VALUES ('0000000001', '00000', 1, 4, '01', '办公用品', '办公用品', 'BGYP');
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py) VALUES ('0000000002', '00000', 1, 4, '02', '电脑配件', '电脑配件', 'DNPJ');
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py) VALUES ('0000000003', '00000', 1, 4, '03', '饮料食品', '饮料食品', 'YLSP');
UPDATE gtion SET child = 3 WHERE dataid = '00000';
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000100001', '0000000001', 2, 0, '0101', 'A4复印纸', 'A4复印纸', 'A4FYZ', '70g 500张', 'A4-70', '宁波', '包', '箱', 500000000, '6901000000011', '0000000001', '00001', '0000000007', 10, 2300000000, 2250000000, 2200000000, 2150000000, 2100000000, 2800000000, 1850000000, 2000000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000100002', '0000000001', 2, 0, '0102', '中性笔', '中性笔', 'ZXB', '0.5mm 黑色', 'GP-05', '宁波', '支', '盒', 1200000000, '6901000000028', '0000000001', '00001', '0000000007', 15, 180000000, 170000000, 160000000, 155000000, 150000000, 250000000, 120000000, 140000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000100003', '0000000001', 2, 0, '0103', '文件夹', '文件夹', 'WJJ', 'A4 双夹', 'WJ-2', '宁波', '个', '箱', 5000000000, '6901000000035', '0000000001', '00001', '0000000007', 15, 650000000, 620000000, 600000000, 580000000, 560000000, 850000000, 480000000, 550000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000100004', '0000000001', 2, 0, '0104', '订书机', '订书机', 'DSJ', '12号', 'DS-12', '宁波', '个', '盒', 1000000000, '6901000000042', '0000000001', '00001', '0000000007', 20, 1500000000, 1450000000, 1400000000, 1350000000, 1300000000, 1990000000, 1100000000, 1250000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000200001', '0000000002', 2, 0, '0201', '无线鼠标', '无线鼠标', 'WXSB', '2.4G 黑色', 'M-210', '深圳', '个', '箱', 4000000000, '6902000000010', '0000000002', '00001', '0000000008', 10, 4500000000, 4300000000, 4200000000, 4100000000, 4000000000, 5900000000, 3500000000, 3800000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000200002', '0000000002', 2, 0, '0202', 'USB键盘', 'USB键盘', 'USBJP', '104键', 'K-104', '深圳', '个', '箱', 2000000000, '6902000000027', '0000000002', '00001', '0000000008', 10, 5500000000, 5300000000, 5200000000, 5100000000, 5000000000, 6900000000, 4200000000, 4600000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000200003', '0000000002', 2, 0, '0203', 'U盘', 'U盘', 'UP', '32GB USB3.0', 'U-32', '深圳', '个', '盒', 1000000000, '6902000000034', '0000000002', '00001', '0000000008', 10, 3800000000, 3600000000, 3500000000, 3400000000, 3300000000, 4900000000, 2800000000, 3100000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000200004', '0000000002', 2, 0, '0204', '显示器', '显示器', 'XSQ', '24英寸', 'LCD-24', '深圳', '台', '', 100000000, '6902000000041', '0000000002', '00001', '0000000008', 5, 78000000000, 76000000000, 75000000000, 74000000000, 73000000000, 89900000000, 65000000000, 70000000000, 2);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000300001', '0000000003', 2, 0, '0301', '矿泉水', '矿泉水', 'KQS', '550ml', 'W-550', '青岛', '瓶', '箱', 2400000000, '6903000000019', '0000000003', '00001', '0000000009', 7, 120000000, 115000000, 110000000, 105000000, 100000000, 200000000, 80000000, 100000000, 0);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000300002', '0000000003', 2, 0, '0302', '绿茶饮料', '绿茶饮料', 'LCYL', '500ml', 'T-500', '青岛', '瓶', '箱', 1500000000, '6903000000026', '0000000003', '00001', '0000000009', 7, 260000000, 250000000, 240000000, 230000000, 220000000, 350000000, 190000000, 220000000, 1);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000300003', '0000000003', 2, 0, '0303', '苏打饼干', '苏打饼干', 'SDBG', '400g', 'B-400', '苏州', '包', '箱', 2000000000, '6903000000033', '0000000003', '00001', '0000000010', 10, 850000000, 820000000, 800000000, 780000000, 760000000, 1180000000, 650000000, 720000000, 1);
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz) VALUES ('000000000300004', '0000000003', 2, 0, '0304', '速溶咖啡', '速溶咖啡', 'SRKF', '15g×30条', 'C-30', '苏州', '盒', '箱', 1200000000, '6903000000040', '0000000003', '00001', '0000000010', 15, 4200000000, 4000000000, 3900000000, 3800000000, 3700000000, 5500000000, 3200000000, 3500000000, 0);

-- The wider business: more regions, brands, warehouses, departments,
-- employees, customers, settlement methods, projects and units, and seven
-- further goods classes of eight articles in five grades each (280 goods),
-- generated from the lists below so that every account set gets the same.
INSERT INTO DQ_LX (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES
    ('0000000004', '00000', 1, 0, '04', '华中', 'HZ'), ('0000000005', '00000', 1, 0, '05', '西南', 'XN'),
    ('0000000006', '00000', 1, 0, '06', '西北', 'XB'), ('0000000007', '00000', 1, 0, '07', '东北', 'DB');
INSERT INTO Q_PP (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES
    ('0000000004', '00000', 1, 0, '04', '得力', 'DL'), ('0000000005', '00000', 1, 0, '05', '晨光', 'CG'),
    ('0000000006', '00000', 1, 0, '06', '普联', 'PL'), ('0000000007', '00000', 1, 0, '07', '闪迪', 'SD'),
    ('0000000008', '00000', 1, 0, '08', '四季', 'SJ'), ('0000000009', '00000', 1, 0, '09', '洁丽', 'JL');
INSERT INTO stion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, Notes) VALUES
    ('0000000004', '00000', 1, 0, '04', '北京分仓', '北京分仓', 'BJFC', '华北客户发货'),
    ('0000000005', '00000', 1, 0, '05', '上海分仓', '上海分仓', 'SHFC', '华东客户发货');
INSERT INTO department (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES
    ('0000000005', '00000', 1, 0, '05', '市场部', 'SCB'), ('0000000006', '00000', 1, 0, '06', '仓储部', 'CCB'),
    ('0000000007', '00000', 1, 0, '07', '人事部', 'RSB');
INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc, mc_py, Department, XB, DH, DZ, YG_SR, ZR_RQ, Account, clk) VALUES
    ('0000000008', '00000', 1, 0, '008', '孙丽', 'SL', '0000000002', '女', '13801010008', '北京市朝阳区建国路16号', '1992-04-11', '2019-03-04 09:00:00', '6222020200010008', 1),
    ('0000000009', '00000', 1, 0, '009', '周杰', 'ZJ', '0000000002', '男', '13801010009', '北京市海淀区知春路7号', '1989-12-02', '2016-07-18 09:00:00', '6222020200010009', 1),
    ('0000000010', '00000', 1, 0, '010', '吴芳', 'WF', '0000000005', '女', '13801010010', '北京市东城区东四十条22号', '1994-08-21', '2020-05-06 09:00:00', '6222020200010010', 1),
    ('0000000011', '00000', 1, 0, '011', '郑浩', 'ZH', '0000000003', '男', '13801010011', '北京市丰台区丽泽路3号', '1987-02-14', '2015-10-12 09:00:00', '6222020200010011', 1),
    ('0000000012', '00000', 1, 0, '012', '钱敏', 'QM', '0000000006', '女', '13801010012', '北京市大兴区兴华大街9号', '1990-06-30', '2018-01-15 09:00:00', '6222020200010012', 0),
    ('0000000013', '00000', 1, 0, '013', '冯磊', 'FL', '0000000006', '男', '13801010013', '北京市通州区新华大街5号', '1986-10-09', '2014-09-01 09:00:00', '6222020200010013', 0),
    ('0000000014', '00000', 1, 0, '014', '褚倩', 'CQ', '0000000007', '女', '13801010014', '北京市石景山区鲁谷路11号', '1995-03-27', '2021-02-22 09:00:00', '6222020200010014', 0),
    ('0000000015', '00000', 1, 0, '015', '卫东', 'WD', '0000000005', '男', '13801010015', '北京市昌平区回龙观东大街2号', '1991-11-16', '2017-04-10 09:00:00', '6222020200010015', 1);
WITH c(n, wh_mc, short, py, region, city, person) AS (VALUES
    (11, '武汉长江办公设备有限公司', '长江办公', 'WHCJBGSBYXGS', '0000000004', '027', '黄磊'),
    (12, '成都天府商贸有限公司', '天府商贸', 'CDTFSMYXGS', '0000000005', '028', '林娟'),
    (13, '西安古城文化用品公司', '古城文化', 'XAGCWHYPGS', '0000000006', '029', '高峰'),
    (14, '沈阳北方电子科技有限公司', '北方电子', 'SYBFDZKJYXGS', '0000000007', '024', '罗平'),
    (15, '苏州园区便利店', '园区便利', 'SZYQBLD', '0000000002', '0512', '梁爽'),
    (16, '深圳海岸信息技术有限公司', '海岸信息', 'SZHAXXJSYXGS', '0000000003', '0755', '宋雨'),
    (17, '石家庄中华商场', '中华商场', 'SJZZHSC', '0000000001', '0311', '唐明'),
    (18, '郑州中原百货有限公司', '中原百货', 'ZZZYBHYXGS', '0000000004', '0371', '许静'),
    (19, '重庆山城贸易有限公司', '山城贸易', 'CQSCMYYXGS', '0000000005', '023', '邓超'),
    (20, '兰州黄河商行', '黄河商行', 'LZHHSH', '0000000006', '0931', '曹丹'),
    (21, '哈尔滨冰城超市', '冰城超市', 'HEBBCCS', '0000000007', '0451', '彭博'),
    (22, '厦门鹭岛文具店', '鹭岛文具', 'XMLDWJD', '0000000003', '0592', '曾琳'))
INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, if_KH, Area, DH_DZ, YZBM, Person, NSH, YH_ZH, CZ, areacid, ysPrice, SK_LMT, FK_LMT, RDate)
SELECT '00000000' || CAST(n AS VARCHAR(2)), '00000', 1, 0, 'C0' || substr('0' || CAST(n - 4 AS VARCHAR(2)), length(CAST(n - 4 AS VARCHAR(2))), 2), wh_mc, short, py, 1,
       city || '-6600' || CAST(n AS VARCHAR(2)), short || '营业部', '100000', person, '9100000000000' || CAST(n AS VARCHAR(2)),
       '工商银行 02000' || CAST(n AS VARCHAR(2)), city || '-6699' || CAST(n AS VARCHAR(2)), region, n % 8, 300000000 + n * 10000000, 0, 30
FROM c;
INSERT INTO jtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py) VALUES
    ('0000000004', '00000', 1, 0, '04', '电汇', 'DH'), ('0000000005', '00000', 1, 0, '05', '银行承兑汇票', 'YHCDHP');
INSERT INTO Mtion (dataid, Pid, Lel, child, ACode, wh_mc, mc_py, Remark, FZR) VALUES
    ('0000000001', '00000', 1, 0, '01', '华北市场拓展', 'HBSCTZ', '华北新客户开发', '0000000002'),
    ('0000000002', '00000', 1, 0, '02', '华东渠道建设', 'HDQDJS', '华东经销渠道', '0000000003'),
    ('0000000003', '00000', 1, 0, '03', '仓储改造', 'CCGZ', '主仓库货架改造', '0000000012'),
    ('0000000004', '00000', 1, 0, '04', '信息化升级', 'XXHSJ', '门店收银系统', '0000000005');
INSERT INTO SC_T_JLDW (dataid, Pid, Lel, child, BM, MC, HSL, JBDW) VALUES
    ('0000000009', '00000', 1, 0, '09', '卷', 100000000, 1), ('0000000010', '00000', 1, 0, '10', '件', 100000000, 1),
    ('0000000011', '00000', 1, 0, '11', '袋', 100000000, 1), ('0000000012', '00000', 1, 0, '12', '桶', 100000000, 1),
    ('0000000013', '00000', 1, 0, '13', '套', 100000000, 1);

INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py) VALUES
    ('0000000004', '00000', 1, 0, '04', '打印耗材', '打印耗材', 'DYHC'), ('0000000005', '00000', 1, 0, '05', '办公设备', '办公设备', 'BGSB'),
    ('0000000006', '00000', 1, 0, '06', '网络设备', '网络设备', 'WLSB'), ('0000000007', '00000', 1, 0, '07', '存储设备', '存储设备', 'CCSB'),
    ('0000000008', '00000', 1, 0, '08', '休闲零食', '休闲零食', 'XXLS'), ('0000000009', '00000', 1, 0, '09', '日用百货', '日用百货', 'RYBH'),
    ('0000000010', '00000', 1, 0, '10', '清洁用品', '清洁用品', 'QJYP');
-- Articles: class, number, name, mnemonic, unit, units in a box, base
-- price in cents, origin; brand, supplier and tracking by class.
WITH items(cls, n, item, py, unit, pec, cents, origin) AS (VALUES
    (4, 1, '硒鼓', 'XG', '个', 10, 28000, '珠海'), (4, 2, '墨盒', 'MH', '个', 20, 9500, '珠海'),
    (4, 3, '色带', 'SD', '盒', 20, 3500, '珠海'), (4, 4, '碳粉', 'TF', '瓶', 24, 6000, '珠海'),
    (4, 5, '打印纸', 'DYZ', '包', 5, 2200, '宁波'), (4, 6, '标签纸', 'BQZ', '卷', 20, 1800, '宁波'),
    (4, 7, '复写纸', 'FXZ', '包', 10, 1500, '宁波'), (4, 8, '传真纸', 'CZZ', '卷', 24, 1200, '宁波'),
    (5, 1, '碎纸机', 'SZJ', '台', 1, 45000, '深圳'), (5, 2, '考勤机', 'KQJ', '台', 1, 38000, '深圳'),
    (5, 3, '装订机', 'ZDJ', '台', 1, 52000, '深圳'), (5, 4, '塑封机', 'SFJ', '台', 1, 26000, '深圳'),
    (5, 5, '计算器', 'JSQ', '个', 20, 4500, '深圳'), (5, 6, '验钞机', 'YCJ', '台', 1, 68000, '深圳'),
    (5, 7, '电话机', 'DHJ', '台', 5, 12000, '深圳'), (5, 8, '投影幕布', 'TYMB', '件', 1, 36000, '深圳'),
    (6, 1, '路由器', 'LYQ', '台', 10, 19900, '深圳'), (6, 2, '交换机', 'JHJ', '台', 5, 32000, '深圳'),
    (6, 3, '网线', 'WX', '卷', 10, 15000, '深圳'), (6, 4, '水晶头', 'SJT', '盒', 50, 2500, '深圳'),
    (6, 5, '无线网卡', 'WXWK', '个', 20, 6900, '深圳'), (6, 6, '光猫', 'GM', '台', 10, 22000, '深圳'),
    (6, 7, '网络机柜', 'WLJG', '台', 1, 98000, '深圳'), (6, 8, '集线器', 'JXQ', '台', 10, 8800, '深圳'),
    (7, 1, '移动硬盘', 'YDYP', '个', 20, 42000, '深圳'), (7, 2, '固态硬盘', 'GTYP', '个', 20, 39900, '深圳'),
    (7, 3, '内存条', 'NCT', '个', 50, 25900, '深圳'), (7, 4, '存储卡', 'CCK', '个', 100, 5900, '深圳'),
    (7, 5, '光盘', 'GP', '盒', 50, 3000, '深圳'), (7, 6, '读卡器', 'DKQ', '个', 100, 2500, '深圳'),
    (7, 7, '硬盘盒', 'YPH', '个', 50, 4900, '深圳'), (7, 8, '网络存储', 'WLCC', '台', 1, 168000, '深圳'),
    (8, 1, '薯片', 'SP', '袋', 24, 650, '苏州'), (8, 2, '瓜子', 'GZ', '袋', 20, 1200, '苏州'),
    (8, 3, '曲奇饼干', 'QQBG', '盒', 24, 880, '苏州'), (8, 4, '巧克力', 'QKL', '盒', 24, 2500, '苏州'),
    (8, 5, '坚果', 'JG', '袋', 20, 3900, '苏州'), (8, 6, '糖果', 'TG', '袋', 30, 1500, '苏州'),
    (8, 7, '果冻', 'GD', '袋', 24, 990, '苏州'), (8, 8, '牛肉干', 'NRG', '袋', 20, 4500, '苏州'),
    (9, 1, '纸巾', 'ZJ', '包', 24, 1200, '苏州'), (9, 2, '毛巾', 'MJ', '件', 50, 1500, '苏州'),
    (9, 3, '雨伞', 'YS', '件', 30, 3900, '苏州'), (9, 4, '水杯', 'SB', '个', 48, 2500, '苏州'),
    (9, 5, '保温杯', 'BWB', '个', 24, 8900, '苏州'), (9, 6, '收纳盒', 'SNH', '个', 24, 2900, '苏州'),
    (9, 7, '衣架', 'YJ', '套', 40, 1600, '苏州'), (9, 8, '拖鞋', 'TX', '件', 30, 1900, '苏州'),
    (10, 1, '洗手液', 'XSY', '瓶', 24, 1800, '青岛'), (10, 2, '洗洁精', 'XJJ', '瓶', 24, 990, '青岛'),
    (10, 3, '消毒液', 'XDY', '桶', 4, 3500, '青岛'), (10, 4, '垃圾袋', 'LJD', '包', 50, 800, '青岛'),
    (10, 5, '抹布', 'MB', '包', 50, 1000, '青岛'), (10, 6, '拖把', 'TB', '件', 10, 3500, '青岛'),
    (10, 7, '扫帚', 'SZ', '件', 10, 2500, '青岛'), (10, 8, '清洁剂', 'QJJ', '瓶', 24, 2200, '青岛')),
grades(g, grade, gpy, percent) AS (VALUES
    (1, '标准型', 'BZX', 100), (2, '经济型', 'JJX', 85), (3, '加强型', 'JQX', 120), (4, '豪华型', 'HHX', 150), (5, '迷你型', 'MNX', 70)),
classes(cls, brand, supplier, tracking) AS (VALUES
    (4, '0000000004', '0000000007', 0), (5, '0000000005', '0000000008', 0), (6, '0000000006', '0000000008', 0),
    (7, '0000000007', '0000000008', 0), (8, '0000000008', '0000000010', 1), (9, '0000000009', '0000000010', 0),
    (10, '0000000009', '0000000009', 0)),
goods AS (
    SELECT i.*, g.g, g.grade, g.gpy, g.percent, k.brand, k.supplier, k.tracking, (i.n - 1) * 5 + g.g AS no,
           substr('0' || CAST(i.cls AS VARCHAR(2)), length(CAST(i.cls AS VARCHAR(2))), 2) AS cc,
           CAST(i.cents AS BIGINT) * 1000000 * g.percent / 100 AS base
    FROM items i CROSS JOIN grades g JOIN classes k ON k.cls = i.cls)
INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc, Name, mc_py, GG, Type, Area, unit_mc1, unit_mc2, Unit_pec1, BarCode, Branddataid, GoodsProp, dcid, AQ_DAY, ysPrice1, ysPrice2, ysPrice3, ysPrice5, ysPrice6, ysPrice4, zjPrice, ZX_XS_JG, hz_pz)
SELECT '000000' || substr('000' || CAST(cls AS VARCHAR(2)), length(CAST(cls AS VARCHAR(2))), 4) || substr('0000' || CAST(no AS VARCHAR(2)), length(CAST(no AS VARCHAR(2))), 5),
       '000000' || substr('000' || CAST(cls AS VARCHAR(2)), length(CAST(cls AS VARCHAR(2))), 4), 2, 0,
       cc || substr('0' || CAST(no AS VARCHAR(2)), length(CAST(no AS VARCHAR(2))), 2), item || grade, item || grade, py || gpy,
       grade, py || '-' || CAST(g AS VARCHAR(1)), origin, unit, CASE WHEN pec > 1 THEN '箱' ELSE '' END, CAST(pec AS BIGINT) * 100000000,
       '69' || cc || '0000' || substr('0000' || CAST(no AS VARCHAR(2)), length(CAST(no AS VARCHAR(2))), 5), brand, '00001', supplier, 10 + g,
       base * 115 / 100, base * 112 / 100, base * 110 / 100, base * 108 / 100, base * 105 / 100, base * 135 / 100, base, base * 102 / 100, tracking
FROM goods;

-- Child counts of every tree after the additions.
UPDATE DQ_LX SET child = (SELECT count(*) FROM DQ_LX s WHERE s.Pid = DQ_LX.dataid);
UPDATE Q_PP SET child = (SELECT count(*) FROM Q_PP s WHERE s.Pid = Q_PP.dataid);
UPDATE stion SET child = (SELECT count(*) FROM stion s WHERE s.Pid = stion.dataid);
UPDATE department SET child = (SELECT count(*) FROM department s WHERE s.Pid = department.dataid);
UPDATE etion SET child = (SELECT count(*) FROM etion s WHERE s.Pid = etion.dataid);
UPDATE ction SET child = (SELECT count(*) FROM ction s WHERE s.Pid = ction.dataid);
UPDATE jtion SET child = (SELECT count(*) FROM jtion s WHERE s.Pid = jtion.dataid);
UPDATE Mtion SET child = (SELECT count(*) FROM Mtion s WHERE s.Pid = Mtion.dataid);
UPDATE SC_T_JLDW SET child = (SELECT count(*) FROM SC_T_JLDW s WHERE s.Pid = SC_T_JLDW.dataid);
UPDATE gtion SET child = (SELECT count(*) FROM gtion s WHERE s.Pid = gtion.dataid);

-- Record numbers: 1, 2, ... in the order of the ids, roots keeping 0.
UPDATE DQ_LX SET Rec = (SELECT count(*) FROM DQ_LX r WHERE r.dataid <> '00000' AND r.dataid <= DQ_LX.dataid) WHERE dataid <> '00000';
UPDATE Q_PP SET Rec = (SELECT count(*) FROM Q_PP r WHERE r.dataid <> '00000' AND r.dataid <= Q_PP.dataid) WHERE dataid <> '00000';
UPDATE stion SET Rec = (SELECT count(*) FROM stion r WHERE r.dataid <> '00000' AND r.dataid <= stion.dataid) WHERE dataid <> '00000';
UPDATE department SET Rec = (SELECT count(*) FROM department r WHERE r.dataid <> '00000' AND r.dataid <= department.dataid) WHERE dataid <> '00000';
UPDATE etion SET Rec = (SELECT count(*) FROM etion r WHERE r.dataid <> '00000' AND r.dataid <= etion.dataid) WHERE dataid <> '00000';
UPDATE ction SET Rec = (SELECT count(*) FROM ction r WHERE r.dataid <> '00000' AND r.dataid <= ction.dataid) WHERE dataid <> '00000';
UPDATE jtion SET Rec = (SELECT count(*) FROM jtion r WHERE r.dataid <> '00000' AND r.dataid <= jtion.dataid) WHERE dataid <> '00000';
UPDATE SC_T_JLDW SET Rec = (SELECT count(*) FROM SC_T_JLDW r WHERE r.dataid <> '00000' AND r.dataid <= SC_T_JLDW.dataid) WHERE dataid <> '00000';
UPDATE gtion SET Rec = (SELECT count(*) FROM gtion r WHERE r.dataid <> '00000' AND r.dataid <= gtion.dataid) WHERE dataid <> '00000';
UPDATE Mtion SET Rec = (SELECT count(*) FROM Mtion r WHERE r.dataid <> '00000' AND r.dataid <= Mtion.dataid) WHERE dataid <> '00000';
