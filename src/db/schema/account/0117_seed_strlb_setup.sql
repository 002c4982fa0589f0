-- Texts and messages of the first-use set-up and the warning list. Some
-- labels are shared with other windows: a number already seeded keeps its
-- text. Numbers 3245 to 3249 are the captions of the order buttons (结案 ...),
-- so the set-up's title and its first three length headings are the
-- window's own.

INSERT INTO B_Strlb (Version, stringno, strings) VALUES
    (1, 2530, '公司信息'),
    (1, 3281, '科目编码长度'),
    (1, 3201, '系统设置'),
    (1, 3265, '保存'),
    (1, 3266, '公司全称'),
    (1, 3267, '公司简称'),
    (1, 3268, '公司地址'),
    (1, 3269, '联系电话'),
    (1, 3270, '传真号码'),
    (1, 3430, '科目行业性质'),
    (1, 3434, '商品流通企业'),
    (1, 3433, '工业企业'),
    (1, 3250, '第一%s级'),
    (1, 3251, '第二%s级'),
    (1, 3252, '第三%s级'),
    (1, 3253, '第四%s级'),
    (1, 3254, '第五%s级'),
    (1, 3255, '第六%s级'),
    (1, 3256, '第七%s级'),
    (1, 3257, '第八%s级'),
    (1, 3258, '第九%s级'),
    (1, 3259, '编码长度'),
    (1, 3369, '成本计算方法'),
    (1, 3277, '移动加权平均法'),
    (1, 3370, '进销存与财务关联使用'),
    (1, 3371, '固定资产与财务关联使用'),
    (1, 3242, '凭证字'),
    (1, 3260, '本位币代码'),
    (1, 3261, '本位币名称'),
    (1, 3262, '企业类型'),
    (1, 3263, '企业性质'),
    (1, 3264, '账套主管'),
    (1, 3274, '上一步'),
    (1, 3275, '下一步'),
    (1, 2899, '完成')
ON CONFLICT DO NOTHING;

INSERT INTO B_Strlb (Version, stringno, strings) VALUES
    (1, 1353, '项目'),
    (1, 1423, '开户银行及账号'),
    (1, 1424, '税务登记号'),
    (1, 1427, '邮政编码'),
    (1, 1429, '法人代表'),
    (1, 2541, '备注'),
    (1, 1972, '期末结账时不检查损益类科目'),
    (1, 1780, '库存数量'),
    (1, 2846, '库存上限'),
    (1, 2848, '库存下限'),
    (1, 2761, '职员'),
    (1, 1265, '金额'),
    (1, 2774, '应收金额')
ON CONFLICT DO NOTHING;

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 6082, '保存成功！', 'LANG_MSG_MESSAGE6082'),
    (1, 6083, '一级科目编码长度只能是3位或4位！', 'LANG_MSG_MESSAGE6083'),
    (1, 6084, '每级科目编码长度不能超过5位！', 'LANG_MSG_MESSAGE6084'),
    (1, 6085, '各级科目编码长度之和超过了最大总长度！', 'LANG_MSG_MESSAGE6085'),
    (1, 8026, '还没有设置成本计算方法！', 'LANG_MSG_MESSAGE8026')
ON CONFLICT DO NOTHING;
