-- Demonstration chart of accounts of a small trading company, after the
-- 2006 accounting standards (chart kind 5): seven classes (assets,
-- liabilities, common, equity, cost, and profit and loss as income and
-- expense), codes 4-2-2. Cash and bank carry their attribute classes, the
-- income, expense and profit accounts theirs; the key accounts point at
-- their accounts.
UPDATE Xb_xtdata_cw SET SubValue = '5' WHERE SubName = 'TradeAtype';

INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00001', '00000', '1', '资产类', '资产类', 'ZICHANLEI', 'd', 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_XJ) VALUES ('0000100001', '00001', '1001', '库存现金', '库存现金', 'KUCUNXIANJIN', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_XJ, JC_jtion) VALUES ('0000100002', '00001', '1002', '银行存款', '银行存款', 'YINHANGCUNKUAN', 'd', 0, 1, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_XJ, JC_jtion) VALUES ('000010000200001', '0000100002', '100201', '工商银行', '工商银行', 'GONGSHANGYINHANG', 'd', 0, 1, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_XJ, JC_jtion) VALUES ('000010000200002', '0000100002', '100202', '建设银行', '建设银行', 'JIANSHEYINHANG', 'd', 0, 1, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100003', '00001', '1012', '其他货币资金', '其他货币', 'QITAHUOBIZIJIN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_KH) VALUES ('0000100004', '00001', '1121', '应收票据', '应收票据', 'YINGSHOUPIAOJU', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_KH) VALUES ('0000100005', '00001', '1122', '应收账款', '应收账款', 'YINGSHOUZHANGKUAN', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_DW) VALUES ('0000100006', '00001', '1123', '预付账款', '预付账款', 'YUFUZHANGKUAN', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_ZY) VALUES ('0000100007', '00001', '1221', '其他应收款', '其他应收', 'QITAYINGSHOUKUAN', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100008', '00001', '1231', '坏账准备', '坏账准备', 'HUAIZHANGZHUNBEI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100009', '00001', '1321', '受托代销商品', '受托代销', 'SHOUTUODAIXIAOSHANGPIN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100010', '00001', '1402', '在途物资', '在途物资', 'ZAITUWUZI', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100011', '00001', '1404', '材料成本差异', '材料成本', 'CAILIAOCHENGBENCHAYI', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100012', '00001', '1405', '库存商品', '库存商品', 'KUCUNSHANGPIN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100013', '00001', '1406', '发出商品', '发出商品', 'FACHUSHANGPIN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100014', '00001', '1408', '委托加工物资', '委托加工', 'WEITUOJIAGONGWUZI', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100015', '00001', '1411', '周转材料', '周转材料', 'ZHOUZHUANCAILIAO', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100016', '00001', '1601', '固定资产', '固定资产', 'GUDINGZICHAN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100017', '00001', '1602', '累计折旧', '累计折旧', 'LEIJIZHEJIU', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100018', '00001', '1603', '固定资产减值准备', '固定资产', 'GUDINGZICHANJIANZHIZHUNBEI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100019', '00001', '1604', '在建工程', '在建工程', 'ZAIJIANGONGCHENG', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100020', '00001', '1701', '无形资产', '无形资产', 'WUXINGZICHAN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100021', '00001', '1801', '长期待摊费用', '长期待摊', 'CHANGQIDAITANFEIYONG', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000100022', '00001', '1901', '待处理财产损溢', '待处理财', 'DAICHULICAICHANSUNYI', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00002', '00000', '2', '负债类', '负债类', 'FUZHAILEI', 'l', 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000200001', '00002', '2001', '短期借款', '短期借款', 'DUANQIJIEKUAN', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_DW) VALUES ('0000200002', '00002', '2201', '应付票据', '应付票据', 'YINGFUPIAOJU', 'l', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000200003', '00002', '2202', '应付账款', '应付账款', 'YINGFUZHANGKUAN', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_DW) VALUES ('000020000300001', '0000200003', '220201', '一般应付款', '一般应付', 'YIBANYINGFUKUAN', 'l', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_DW) VALUES ('000020000300002', '0000200003', '220202', '暂估应付款', '暂估应付', 'ZANGUYINGFUKUAN', 'l', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_KH) VALUES ('0000200004', '00002', '2203', '预收账款', '预收账款', 'YUSHOUZHANGKUAN', 'l', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000200005', '00002', '2211', '应付职工薪酬', '应付职工', 'YINGFUZHIGONGXINCHOU', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000200006', '00002', '2221', '应交税费', '应交税费', 'YINGJIAOSHUIFEI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('000020000600001', '0000200006', '222101', '应交增值税', '应交增值', 'YINGJIAOZENGZHISHUI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00002000060000100001', '000020000600001', '22210101', '进项税额', '进项税额', 'JINXIANGSHUIE', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00002000060000100002', '000020000600001', '22210102', '销项税额', '销项税额', 'XIAOXIANGSHUIE', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00002000060000100003', '000020000600001', '22210103', '进项税额转出', '进项税额', 'JINXIANGSHUIEZHUANCHU', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('000020000600002', '0000200006', '222102', '未交增值税', '未交增值', 'WEIJIAOZENGZHISHUI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('000020000600003', '0000200006', '222103', '应交所得税', '应交所得', 'YINGJIAOSUODESHUI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000200007', '00002', '2231', '应付利息', '应付利息', 'YINGFULIXI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000200008', '00002', '2232', '应付股利', '应付股利', 'YINGFUGULI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_ZY) VALUES ('0000200009', '00002', '2241', '其他应付款', '其他应付', 'QITAYINGFUKUAN', 'l', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00003', '00000', '3', '共同类', '共同类', 'GONGTONGLEI', 'd', 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00004', '00000', '4', '所有者权益类', '所有者权', 'SUOYOUZHEQUANYILEI', 'l', 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000400001', '00004', '4001', '实收资本', '实收资本', 'SHISHOUZIBEN', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000400002', '00004', '4002', '资本公积', '资本公积', 'ZIBENGONGJI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000400003', '00004', '4101', '盈余公积', '盈余公积', 'YINGYUGONGJI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000400004', '00004', '4103', '本年利润', '本年利润', 'BENNIANLIRUN', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000400005', '00004', '4104', '利润分配', '利润分配', 'LIRUNFENPEI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00005', '00000', '5', '成本类', '成本类', 'CHENGBENLEI', 'd', 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000500001', '00005', '5001', '生产成本', '生产成本', 'SHENGCHANCHENGBEN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_BM) VALUES ('0000500002', '00005', '5101', '制造费用', '制造费用', 'ZHIZAOFEIYONG', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00006', '00000', '6', '收入类', '收入类', 'SHOURULEI', 'l', 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000600001', '00006', '6001', '主营业务收入', '主营业务', 'ZHUYINGYEWUSHOURU', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000600002', '00006', '6051', '其他业务收入', '其他业务', 'QITAYEWUSHOURU', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000600003', '00006', '6111', '投资收益', '投资收益', 'TOUZISHOUYI', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000600004', '00006', '6301', '营业外收入', '营业外收', 'YINGYEWAISHOURU', 'l', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('00007', '00000', '7', '费用类', '费用类', 'FEIYONGLEI', 'd', 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700001', '00007', '6401', '主营业务成本', '主营业务', 'ZHUYINGYEWUCHENGBEN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700002', '00007', '6402', '其他业务成本', '其他业务', 'QITAYEWUCHENGBEN', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700003', '00007', '6403', '营业税金及附加', '营业税金', 'YINGYESHUIJINJIFUJIA', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_BM) VALUES ('0000700004', '00007', '6601', '销售费用', '销售费用', 'XIAOSHOUFEIYONG', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700005', '00007', '6602', '管理费用', '管理费用', 'GUANLIFEIYONG', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_BM) VALUES ('000070000500001', '0000700005', '660201', '工资', '工资', 'GONGZI', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_BM) VALUES ('000070000500002', '0000700005', '660202', '办公费', '办公费', 'BANGONGFEI', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_BM, JC_ZY) VALUES ('000070000500003', '0000700005', '660203', '差旅费', '差旅费', 'CHAILVFEI', 'd', 0, 1, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW, JC_BM) VALUES ('000070000500004', '0000700005', '660204', '折旧费', '折旧费', 'ZHEJIUFEI', 'd', 0, 1);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700006', '00007', '6603', '财务费用', '财务费用', 'CAIWUFEIYONG', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700007', '00007', '6701', '资产减值损失', '资产减值', 'ZICHANJIANZHISUNSHI', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700008', '00007', '6711', '营业外支出', '营业外支', 'YINGYEWAIZHICHU', 'd', 0);
INSERT INTO ation_pz (dataid, pid, aCode, wh_mc, Name, mc_py, direction, SYSROW) VALUES ('0000700009', '00007', '6801', '所得税费用', '所得税费', 'SUODESHUIFEIYONG', 'd', 0);

-- Levels, sub-account counts and parent records follow from the ids.
UPDATE ation_pz SET lel = length(dataid) / 5;
UPDATE ation_pz SET child = (SELECT count(*) FROM ation_pz s WHERE s.pid = ation_pz.dataid);
UPDATE ation_pz SET F_jlid = COALESCE((SELECT p.Rec FROM ation_pz p WHERE p.dataid = ation_pz.pid), 0);

-- Cash and bank (the bank's sub-accounts inherit it), income, expense, profit.
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000100001', 1);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000100002', 2);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000600001', 5);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000600002', 5);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000600003', 5);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000600004', 5);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700001', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700002', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700003', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700004', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700005', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700006', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700007', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700008', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000700009', 6);
INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000400004', 9);

-- The key accounts (the classes for the class keys).
UPDATE Pz_KMDB SET acid = '0000100012' WHERE dbxm_mcEn = 'Goods_ID';
UPDATE Pz_KMDB SET acid = '0000200004' WHERE dbxm_mcEn = 'ADVANCE_RECEIPT_ID';
UPDATE Pz_KMDB SET acid = '0000100006' WHERE dbxm_mcEn = 'ADVANCE_PAYMENT_ID';
UPDATE Pz_KMDB SET acid = '0000100001' WHERE dbxm_mcEn = 'CASH_ID';
UPDATE Pz_KMDB SET acid = '0000100002' WHERE dbxm_mcEn = 'CASH_BANK_ID';
UPDATE Pz_KMDB SET acid = '0000100005' WHERE dbxm_mcEn = 'AR_ID';
-- The payable on a leaf: vouchers post on leaves only. (A comment after a
-- statement's ';' joins the next statement to it, which then never runs.)
UPDATE Pz_KMDB SET acid = '000020000300001' WHERE dbxm_mcEn = 'AP_ID';
UPDATE Pz_KMDB SET acid = '00002000060000100002' WHERE dbxm_mcEn = 'SALETAX_ID';
UPDATE Pz_KMDB SET acid = '00002000060000100001' WHERE dbxm_mcEn = 'BUYTAX_ID';
UPDATE Pz_KMDB SET acid = '0000100013' WHERE dbxm_mcEn = 'Send_Goods_ID';
UPDATE Pz_KMDB SET acid = '0000100013' WHERE dbxm_mcEn = 'COMMISSION_GOODS_ID';
UPDATE Pz_KMDB SET acid = '0000100009' WHERE dbxm_mcEn = 'RECOMMISSION_GOODS_ID';
UPDATE Pz_KMDB SET acid = '0000100007' WHERE dbxm_mcEn = 'OTHERAR_ID';
UPDATE Pz_KMDB SET acid = '0000200009' WHERE dbxm_mcEn = 'OTHERAP_ID';
UPDATE Pz_KMDB SET acid = '0000100016' WHERE dbxm_mcEn = 'FixInitialValue';
UPDATE Pz_KMDB SET acid = '0000600001' WHERE dbxm_mcEn = 'SALE_INCOME_ID';
UPDATE Pz_KMDB SET acid = '0000700001' WHERE dbxm_mcEn = 'SALE_COST_ID';
UPDATE Pz_KMDB SET acid = '0000200005' WHERE dbxm_mcEn = 'AccruedWages_ID';
UPDATE Pz_KMDB SET acid = '0000700004' WHERE dbxm_mcEn = 'Business_Expense_ID';
UPDATE Pz_KMDB SET acid = '0000700005' WHERE dbxm_mcEn = 'Overhead_Expenses_ID';
UPDATE Pz_KMDB SET acid = '0000700006' WHERE dbxm_mcEn = 'Financial_Expenses_ID';
UPDATE Pz_KMDB SET acid = '0000600002' WHERE dbxm_mcEn = 'OTHER_INCOME_ID';
UPDATE Pz_KMDB SET acid = '0000100014' WHERE dbxm_mcEn = 'WWJG_ID';
UPDATE Pz_KMDB SET acid = '0000100011' WHERE dbxm_mcEn = 'CLCBCY_ID';
UPDATE Pz_KMDB SET acid = '00005' WHERE dbxm_mcEn = 'COST_ID';
UPDATE Pz_KMDB SET acid = '00001' WHERE dbxm_mcEn = 'ZICHAN_ID';
UPDATE Pz_KMDB SET acid = '00002' WHERE dbxm_mcEn = 'FUZHAI_ID';
UPDATE Pz_KMDB SET acid = '00004' WHERE dbxm_mcEn = 'QUANYI_ID';
UPDATE Pz_KMDB SET acid = '00006' WHERE dbxm_mcEn = 'SHOURU_ID';
UPDATE Pz_KMDB SET acid = '00007' WHERE dbxm_mcEn = 'ZHICHU_ID';
UPDATE Pz_KMDB SET acid = '000020000300002' WHERE dbxm_mcEn = 'TEMP_AR_ID';
UPDATE Pz_KMDB SET acid = '0000400004' WHERE dbxm_mcEn = 'YearProfit_ID';
UPDATE Pz_KMDB SET acid = '0000500002' WHERE dbxm_mcEn = 'ZHIZAO_ID';
UPDATE Pz_KMDB SET acid = '0000700002' WHERE dbxm_mcEn = 'QTYWZC_ID';
UPDATE Pz_KMDB SET acid = '0000100018' WHERE dbxm_mcEn = 'FixDevalue';
UPDATE Pz_KMDB SET acid = '0000100017' WHERE dbxm_mcEn = 'FixDepreciation';
UPDATE Pz_KMDB SET acid = '0000700007' WHERE dbxm_mcEn = 'FixDevalueLoss';

-- The built-in costing method posts to the demonstration chart: stock,
-- sales income, cost of sales, cost difference and outsourced processing.
UPDATE xb_sp_pro SET Pacid = '0000100012', Iacid = '0000600001', Oacid = '0000700001', Cacid = '0000100011', Wacid = '0000100014'
WHERE dataid = '00001';
